#include "engine/parameters/Parameter.h"

#include "engine/objects/Component.h"

Parameter::Parameter() : SimObject("Parameter") {}

Parameter::Parameter(const Parameter& other) : Parameter(other, WithoutDefaults()) {
    ProcessParamName();
}

Parameter::Parameter(const Parameter& other, WithoutDefaults)
    : SimObject(other), group(other.group), showOptions(other.showOptions), paramName(other.paramName),
      optionsType(other.optionsType), includeZero(other.includeZero), reSimOnChange(other.reSimOnChange),
      index(other.index), desc(other.desc), m_slots(other.m_slots) {}

Parameter::~Parameter() {
    // What other components read through the owner outlives the parameter. An owner that is itself being destroyed is
    // no longer a Component here, and has seen to that already.
    if (auto* owner = dynamic_cast<Component*>(parent))
        owner->HandOut(paramName);
}

bool Parameter::setParName(eParamName newName) {
    paramName = newName;
    return ProcessParamName();
}

namespace {

/// What the defaults of a name make of a descriptor.
void ApplyDefaults(sParamDesc& desc, const ParamDefaults& defaults) {
    desc.paramType = defaults.type;
    if (defaults.range.IsSet()) {
        desc.minValue = defaults.range.first;
        desc.maxValue = defaults.range.last;
    }
}

} // namespace

bool Parameter::EqualsCopyOf(const Earlier& earlier) const {
    if (GetChildCount() != 0 || options || index != earlier.index || !earlier.slots.StoresBitsOf(m_slots))
        return false;
    sParamDesc copied = earlier.desc;
    ApplyDefaults(copied, DefaultsOf(paramName));
    // A copy's flags come from the defaults of the name, as this parameter's did when the name was set.
    return copied == desc && showOptions == DefaultsOf(paramName).showOptions;
}

void Parameter::ReturnTo(const Earlier& earlier) {
    m_slots = earlier.slots;
    desc = earlier.desc;
    index = earlier.index;
    ProcessParamName();
}

bool Parameter::ProcessParamName() {
    const ParamDefaults defaults = DefaultsOf(paramName);
    ApplyDefaults(desc, defaults);
    optionsType = defaults.options;
    group = defaults.group;
    showOptions = defaults.showOptions;
    includeZero = defaults.includeZero.value_or(includeZero);
    reSimOnChange = NeedsNewSimulation(defaults.reSim);
    if (defaults.hiddenInDataTree)
        showInDataTree = false;
    return true;
}

bool Parameter::NeedsNewSimulation(ReSim rule) const {
    if (rule == ReSim::Unchanged)
        return reSimOnChange;
    if (rule == ReSim::Always || rule == ReSim::Never)
        return rule == ReSim::Always;

    auto* element = parent && parent->TestType("OpticElement") ? dynamic_cast<Component*>(parent) : nullptr;
    Parameter* systemType = element ? element->GetParameterp(PN_SYSTYP) : nullptr;
    eParamValue system = PV_NONE;
    if (!systemType || !systemType->getValue(&system))
        return true;
    const eParamValue lastExempt = rule == ReSim::ExceptInBuildings ? PV_TYPE_BUILDING : PV_TYPE_TUNNEL;
    return system < PV_TYPE_BUILDING || system > lastExempt;
}

bool Parameter::Copy(const Parameter* source) {
    m_slots.StoreFrom(source->m_slots);
    desc.multiplier = source->desc.multiplier;
    index = source->index;
    return true;
}

bool Parameter::CheckEq(SimObject* object) {
    auto* other = dynamic_cast<Parameter*>(object);
    return other && SimObject::CheckEq(other) && paramName == other->paramName &&
           m_slots.StoresSameAs(other->m_slots) && desc == other->desc && showOptions == other->showOptions &&
           index == other->index && options == other->options;
}

bool Parameter::Print() {
    Logging& log = statusLog_p();
    log << ">>>>bool Parameter::Print()\n";
    const LogIndent indent(log);
    if (!name.empty())
        log << "name = " << name << "\n";
    if (const std::string* text = m_slots.Text())
        log << "strValue = " << *text << "\n";
    return SimObject::Print();
}
