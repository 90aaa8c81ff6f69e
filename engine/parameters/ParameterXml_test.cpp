#include "engine/base/Document.h"
#include "engine/base/ErrorLog_test.h"
#include "engine/objects/Component.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using Attributes = std::map<eAttrNameId, std::string>;

/// The parameter's own attributes, without those of every object.
Attributes OwnAttributes(const CElement& element) {
    Attributes found;
    for (const auto& [id, attribute] : element.Attributes()) {
        if (id >= A_CAPT && id != A_QIKSET)
            found[id] = attribute->getValue();
    }
    return found;
}

std::unique_ptr<Parameter> Load(const Attributes& attributes) {
    CElement element;
    element.setAttribute(A_SIMOBJID, -1);
    for (const auto& [id, text] : attributes)
        element.setAttribute(id, text);
    auto parameter = std::make_unique<Parameter>();
    EXPECT_TRUE(parameter->FromXml(&element));
    return parameter;
}

TEST(ParameterXml, WritesItsAttributesAndLeavesNoneFromAnEarlierWriting) {
    Component owner;
    CElement element;
    Parameter* parameter = owner.SetParameterValue(PN_FREQ, 2400.0, PU_HZ, PM_MEGA, 3);
    parameter->ToXml(&element, false);
    EXPECT_EQ(OwnAttributes(element), (Attributes{{A_CAPT, "frequency = 2400 MHz"},
                                                  {A_STOTYPE, "PS_DBL"},
                                                  {A_PARNAME, "PN_FREQ"},
                                                  {A_PARTYPE, "PT_FRQ"},
                                                  {A_UNITS, "PU_HZ"},
                                                  {A_MULT, "PM_MEGA"},
                                                  {A_INDEX, "3"},
                                                  {A_DBLVAL, "2400.000000"}}));
    std::vector<std::string> words;
    element.findAttributep(A_MULT)->GetOptions(words);
    EXPECT_EQ(words.size(), 12u);
    EXPECT_TRUE(element.findAttributep(A_DBLVAL)->getHints().edit);
    EXPECT_FALSE(element.findAttributep(A_NAME)->getHints().display);

    owner.SetParameterValue(PN_RDET, PV_DETAIL_MEDIUM)->ToXml(&element, false);
    EXPECT_EQ(OwnAttributes(element), (Attributes{{A_CAPT, "renderDetail = medium "},
                                                  {A_STOTYPE, "PS_EVA"},
                                                  {A_PARNAME, "PN_RDET"},
                                                  {A_VAL, "medium"},
                                                  {A_PARTYPE, "PT_OTH"}}));

    owner.SetParameterValue(PN_FNAM, "/plans/first/floor.obj")->ToXml(&element, false);
    EXPECT_EQ(OwnAttributes(element)[A_CAPT], "fileLocation = floor.obj ");
    EXPECT_TRUE(element.findAttributep(A_STRVAL)->getHints().filenameChooser);
}

TEST(ParameterXml, EveryFormSurvivesAFileExactlyUnderADecimalComma) {
    const DecimalCommaLocale german;
    Component saved;
    saved.Initialize();
    saved.SetParameterValue(PN_SIZ, 1e-7);
    saved.SetParameterValue(PN_WID, 1.0 / 3, PU_M, PM_ONE);
    saved.SetParameterValue(PN_LEN, 0.1F);
    saved.SetParameterValue(PN_CNT, -2147483647);
    saved.SetParameterValue(PN_FREQ, NUM_FREQ_2400, PU_HZ, PM_MEGA);
    saved.SetParameterValue(PN_NAM, " <a> & \"b\" ");
    saved.SetParameterValue(PN_MED, "");
    for (const auto& [name, keyword] : {std::pair{PN_COLSCATYP, PV_COLORSCALE_STEPPED},
                                        {PN_NTKTYP, PV_TYPE_WIFI},
                                        {PN_PRPMDL, PV_PROPAGATION_3GPP},
                                        {PN_USESAT, PV_FALSE},
                                        {PN_TYP, PV_TYPE_POLYGON_FACE},
                                        {PN_VOLPROPMDL, PV_PATHLOSS_WINNER_II_A1}})
        saved.SetParameterValue(name, keyword);
    saved.AddParameter(Load({{A_STOTYPE, "PS_BOL"}, {A_PARNAME, "PN_SHOW"}, {A_BOOLVAL, "true"}}));

    Document written;
    saved.ToXml(&written, false);
    std::string text;
    written.writeToString(text);
    Document read;
    ASSERT_TRUE(read.readFromCharArray(text.c_str()));
    Component loaded;
    ASSERT_TRUE(loaded.FromXml(&read));

    ASSERT_EQ(loaded.GetParameters().size(), saved.GetParameters().size());
    for (Parameter* parameter : saved.GetParameters())
        EXPECT_TRUE(parameter->CheckEq(loaded.GetParameterp(parameter->getName()))) << parameter->getName();
    EXPECT_TRUE(loaded.TestParameterValue(PN_WID, 1.0 / 3));
    EXPECT_TRUE(loaded.TestParameterValue(PN_SHOW, true));
}

TEST(ParameterXml, ResolvesAKeywordWithinTheRangeOfTheName) {
    for (const auto& [name, key] : {std::pair{"PN_BARREFMDL", 166}, {"PN_BARTRNMDL", 174}, {"PN_BARDIFMDL", 185}}) {
        const auto parameter = Load({{A_STOTYPE, "PS_EVA"}, {A_PARNAME, name}, {A_VAL, "off"}});
        EXPECT_TRUE(parameter->testValue(static_cast<eParamValue>(key))) << name;
    }
    eParamNumber key{};
    Load({{A_STOTYPE, "PS_ENU"}, {A_PARNAME, "PN_TRCMIN"}, {A_NUM, "+5"}})->getValue(&key);
    EXPECT_EQ(key, 306);

    const auto gain = Load({{A_STOTYPE, "PS_ENU"}, {A_PARNAME, "PN_GAINTX"}, {A_NUM, "+5"}});
    EXPECT_EQ(gain->getStoreType(), PS_STR);
    EXPECT_TRUE(gain->testValue(5.0));
    EXPECT_EQ(Load({{A_STOTYPE, "PS_EVA"}, {A_PARNAME, "PN_FREQCHAN"}, {A_VAL, "7"}})->getStoreType(), PS_STR);
}

TEST(ParameterXml, PutsUpWithMissingAttributesAndRefusesUnknownTexts) {
    CElement withoutId;
    EXPECT_FALSE(Parameter().FromXml(&withoutId));

    const CapturedErrors errors;
    EXPECT_EQ(Load({{A_PARNAME, "PN_SIZ"}, {A_DBLVAL, "2"}})->getValue(), nullptr);
    Load({{A_STOTYPE, "PS_EVA"}, {A_PARNAME, "PN_FREQCHAN"}, {A_VAL, "7"}});
    EXPECT_TRUE(Load({{A_STOTYPE, "PS_INT"}, {A_PARNAME, "PN_SIZ"}, {A_INTVAL, "12abc"}})->testValue(12));
    EXPECT_EQ(errors.Text(), "");

    // Each of these would come back from the next save as another value, or as a value of another form.
    const std::pair<Attributes, const char*> damaged[] = {
        {{{A_STOTYPE, "PS_EVX"}, {A_PARNAME, "PN_RDET"}, {A_VAL, "medium"}}, "A_STOTYPE \"PS_EVX\""},
        {{{A_STOTYPE, "PS_EVA"}, {A_PARNAME, "PN_RDET"}, {A_VAL, "Medium"}}, "A_VAL \"Medium\""},
        {{{A_STOTYPE, "PS_EVA"}, {A_PARNAME, "PN_RDET"}, {A_VAL, "off"}}, "A_VAL \"off\""},
        {{{A_STOTYPE, "PS_EVA"}, {A_PARNAME, "PN_FREQCHAN"}, {A_VAL, "6x"}}, "A_VAL \"6x\""},
        {{{A_STOTYPE, "PS_ENU"}, {A_PARNAME, "PN_SIZ"}, {A_NUM, "7.5"}}, "A_NUM \"7.5\""},
        {{{A_STOTYPE, "PS_INT"}, {A_PARNAME, "PN_SIZ"}, {A_MULT, "PM_NEW"}, {A_INTVAL, "1"}}, "A_MULT \"PM_NEW\""},
        {{{A_STOTYPE, "PS_INT"}, {A_PARNAME, "PN_SIZ"}, {A_UNITS, "PU_NEW"}, {A_INTVAL, "1"}}, "A_UNITS \"PU_NEW\""},
        {{{A_STOTYPE, "PS_INT"}, {A_PARNAME, "PN_SIZ"}, {A_PARTYPE, "PT_NEW"}, {A_INTVAL, "1"}},
         "A_PARTYPE \"PT_NEW\""},
    };
    for (const auto& [attributes, named] : damaged) {
        CElement element;
        element.setAttribute(A_SIMOBJID, -1);
        for (const auto& [id, text] : attributes)
            element.setAttribute(id, text);
        const CapturedErrors refusal;
        EXPECT_FALSE(Parameter().FromXml(&element)) << named;
        EXPECT_NE(refusal.Text().find(named), std::string::npos) << refusal.Text();
    }
}

TEST(ParameterXml, AKeywordKeptAsATextIsWrittenBackAsTheKeyword) {
    // Until its band is known, a channel "7" may be either of two; it must not come back as a text of its own.
    for (const auto& [form, attribute, name, text] :
         {std::tuple{"PS_EVA", A_VAL, "PN_FREQCHAN", "7"}, {"PS_ENU", A_NUM, "PN_GAINTX", "+5"}}) {
        const auto loaded = Load({{A_STOTYPE, form}, {A_PARNAME, name}, {attribute, text}});
        for (int save = 0; save < 2; ++save) {
            CElement written;
            loaded->ToXml(&written, false);
            EXPECT_EQ(OwnAttributes(written)[A_STOTYPE], form) << name;
            EXPECT_EQ(OwnAttributes(written)[attribute], text) << name;
            EXPECT_EQ(written.findAttributep(A_STRVAL), nullptr) << name;
            ASSERT_TRUE(loaded->FromXml(&written));
        }
    }
    // Once it holds a keyword of its own, the text is forgotten.
    const auto channel = Load({{A_STOTYPE, "PS_EVA"}, {A_PARNAME, "PN_FREQCHAN"}, {A_VAL, "7"}});
    channel->setValue(PV_CHANNEL24_6);
    CElement written;
    channel->ToXml(&written, false);
    EXPECT_EQ(OwnAttributes(written)[A_VAL], "6");
}

TEST(ParameterXml, RefusesAnUnknownNameAndKeepsItsValue) {
    Component owner;
    CElement element;
    Parameter* size = owner.SetParameterValue(PN_SIZ, 2.0);
    size->ToXml(&element, false);
    element.setAttribute(A_PARNAME, "PN_NEW");
    element.setAttribute(A_STOTYPE, "PS_INT");

    const CapturedErrors errors;
    EXPECT_FALSE(size->FromXml(&element));
    EXPECT_NE(errors.Text().find("PN_NEW"), std::string::npos);
    EXPECT_TRUE(owner.TestParameterValue(PN_SIZ, 2.0));
}

TEST(ParameterXml, AnEditReachesTheValueAndTheOwner) {
    struct Owner : Component {
        bool ParamUpdated() override { return ++updates; }
        int updates = 0;
    } owner;
    CElement element;
    Parameter* size = owner.SetParameterValue(PN_SIZ, 2.0);
    size->ToXml(&element, false);
    EXPECT_TRUE(size->testValue(2));
    owner.paramsUpToDate = true;

    element.setAttribute(A_DBLVAL, "3.5");
    ASSERT_TRUE(size->FromXml(&element));
    EXPECT_TRUE(size->testValue(3));
    EXPECT_EQ(OwnAttributes(element)[A_CAPT], "size = 3.5 ");
    EXPECT_EQ(owner.updates, 1);
    EXPECT_FALSE(owner.paramsUpToDate);
}

} // namespace
