#include "engine/base/Attribute.h"

#include "engine/base/NumberText.h"

bool Attribute::set(eAttrNameId id, std::string value) {
    m_nameId = id;
    m_storedForm = eAttrStoreType::Text;
    m_text = std::move(value);
    m_textIsCurrent = true;
    return true;
}

bool Attribute::set(eAttrNameId id, const char* value) {
    return set(id, std::string(value ? value : ""));
}

bool Attribute::set(eAttrNameId id, double value) {
    return StoreNumber(id, eAttrStoreType::Double, value);
}

bool Attribute::set(eAttrNameId id, float value) {
    return StoreNumber(id, eAttrStoreType::Float, value);
}

bool Attribute::set(eAttrNameId id, int value) {
    return StoreNumber(id, eAttrStoreType::Int, value);
}

bool Attribute::set(eAttrNameId id, bool value) {
    return StoreNumber(id, eAttrStoreType::Bool, value ? 1 : 0);
}

bool Attribute::StoreNumber(eAttrNameId id, eAttrStoreType form, double value) {
    m_nameId = id;
    m_storedForm = form;
    m_number = value;
    m_textIsCurrent = false;
    return true;
}

const std::string& Attribute::Text() const {
    if (m_textIsCurrent)
        return m_text;
    if (m_storedForm == eAttrStoreType::Double)
        m_text = FormatExact(m_number);
    else if (m_storedForm == eAttrStoreType::Float)
        m_text = FormatExact(static_cast<float>(m_number));
    else if (m_storedForm == eAttrStoreType::Int)
        m_text = std::to_string(getInt());
    else
        m_text = m_number != 0 ? "true" : "false";
    m_textIsCurrent = true;
    return m_text;
}

double Attribute::getDouble() const {
    return m_storedForm == eAttrStoreType::Text ? ParseDouble(m_text) : m_number;
}

int Attribute::getInt() const {
    return m_storedForm == eAttrStoreType::Text ? ParseInt(m_text) : SaturateToInt(m_number);
}

bool Attribute::get(std::string& value) const {
    value = Text();
    return true;
}

bool Attribute::get(double& value) const {
    value = getDouble();
    return true;
}

bool Attribute::get(float& value) const {
    value = static_cast<float>(getDouble());
    return true;
}

bool Attribute::get(int& value) const {
    value = getInt();
    return true;
}

bool Attribute::get(bool& value) const {
    value = m_storedForm == eAttrStoreType::Text ? m_text == "true" : m_number != 0;
    return true;
}

Attribute* Attribute::setNameId(eAttrNameId id) {
    m_nameId = id;
    return this;
}

bool Attribute::AddOption(std::string option) {
    return SetOptions({std::move(option)});
}

bool Attribute::SetOptions(const std::vector<std::string>& options) {
    if (!m_options)
        m_options.emplace();
    m_options->insert(m_options->end(), options.begin(), options.end());
    return true;
}

bool Attribute::GetOptions(std::vector<std::string>& options) const {
    if (!m_options)
        return false;
    options.insert(options.end(), m_options->begin(), m_options->end());
    return true;
}

bool Attribute::ClearOptions() {
    m_options.reset();
    return true;
}

Attribute* Attribute::setDisplayEditTextDropBox(bool display, bool edit, bool textBox, bool dropBox) {
    m_hints.display = display;
    m_hints.edit = edit;
    m_hints.textBox = textBox;
    m_hints.dropBox = dropBox;
    return this;
}

Attribute* Attribute::setFilenameChooser(bool on) {
    m_hints.filenameChooser = on;
    return this;
}

Attribute* Attribute::setDirectoryChooser(bool on) {
    m_hints.directoryChooser = on;
    return this;
}

void Attribute::print(int indent) const {
    statusLog_p() << std::string(std::max(indent, 0), ' ') << "  Attribute    -     "
                  << " = " << Text() << "\n";
}
