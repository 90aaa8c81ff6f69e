// The ready-made settings of a network element: materials, city blocks and radios.

#include "engine/propagation/Channel.h"
#include "engine/scene/OpticElement.h"
#include "engine/scene/ParameterSetting.h"
#include "engine/structures/FreqResponse.h"

#include <cmath>
#include <optional>

namespace {

struct Losses {
    double reflectionDb;
    std::optional<double> transmissionDb;
};

struct Material {
    eEditOption option;
    std::unique_ptr<FreqResponseArray> OpticElement::*table;
    Losses at2400;
    Losses at5000;
    eParamValue color = PV_COLOR_WHITE;
    eParamNumber brightness = NUM_TENTHS_0_8;
};

constexpr auto walls = &OpticElement::wallResponses;
constexpr auto floors = &OpticElement::floorResponses;
constexpr auto ceilings = &OpticElement::ceilingResponses;

constexpr Material materials[] = {
    {OPTION_WALL_SINGLE_BRICK, walls, {12, 3}, {9, 12}, PV_COLOR_RED, NUM_TENTHS_0_5},
    {OPTION_WALL_DOUBLE_BRICK, walls, {12, 5}, {9, 20}, PV_COLOR_RED, NUM_TENTHS_0_8},
    {OPTION_WALL_CINDER_BLOCK, walls, {8, 7}, {6, 10}, PV_COLOR_WHITE, NUM_TENTHS_0_8},
    {OPTION_WALL_PLASTERBOARD, walls, {12, 0.5}, {11, 0.5}, PV_COLOR_WHITE, NUM_TENTHS_0_4},
    {OPTION_WALL_GLASS, walls, {11, 0.5}, {4, 1.5}, PV_COLOR_WHITE, NUM_TENTHS_0_2},
    {OPTION_WALL_TIMBER_DOOR_HOLLOW, walls, {9, 1}, {13, 1}, PV_COLOR_OLIVE, NUM_TENTHS_0_3},
    {OPTION_WALL_TIMBER_DOOR_SOLID, walls, {17, 2}, {14, 3}, PV_COLOR_OLIVE, NUM_TENTHS_0_5},
    {OPTION_WALL_METAL_PLATE, walls, {0, 100}, {0, 100}, PV_COLOR_WHITE, NUM_TENTHS_0_8},
    {OPTION_FLOOR_CONCRETE_ITU, floors, {12, 5}, {9, 20}},
    {OPTION_FLOOR_BOARD, floors, {0, std::nullopt}, {0, std::nullopt}},
    {OPTION_FLOOR_VINYL, floors, {0, std::nullopt}, {0, std::nullopt}},
    {OPTION_FLOOR_CARPET, floors, {14, 5}, {10, 20}},
    {OPTION_CEILING_CONCRETE_ITU, ceilings, {12, 5}, {9, 20}},
    {OPTION_CEILING_BOARD, ceilings, {12, 5}, {9, 20}},
    {OPTION_CEILING_VINYL, ceilings, {12, 5}, {9, 20}},
};

struct CityBlock {
    eEditOption option;
    eParamNumber sizeM;
    eParamNumber secondRatio;
    eParamNumber thirdRatio;
};

constexpr CityBlock cityBlocks[] = {
    {OPTION_BLOCK_20M_1_1_1, NUM_THOUSAND_20, NUM_SIZE_1, NUM_SIZE_1},
    {OPTION_BLOCK_20M_1_1_2, NUM_THOUSAND_20, NUM_SIZE_1, NUM_SIZE_2},
    {OPTION_BLOCK_20M_1_1_5, NUM_THOUSAND_20, NUM_SIZE_1, NUM_SIZE_5},
    {OPTION_BLOCK_20M_1_2_2, NUM_THOUSAND_20, NUM_SIZE_2, NUM_SIZE_2},
    {OPTION_BLOCK_20M_1_2_5, NUM_THOUSAND_20, NUM_SIZE_2, NUM_SIZE_5},
    {OPTION_BLOCK_50M_1_1_1, NUM_THOUSAND_50, NUM_SIZE_1, NUM_SIZE_1},
    {OPTION_BLOCK_50M_1_1_2, NUM_THOUSAND_50, NUM_SIZE_1, NUM_SIZE_2},
    {OPTION_BLOCK_100M_1_1_1, NUM_THOUSAND_100, NUM_SIZE_1, NUM_SIZE_1},
    {OPTION_BLOCK_100M_1_1_2, NUM_THOUSAND_100, NUM_SIZE_1, NUM_SIZE_2},
};

struct Radio {
    eEditOption option;
    eParamValue band;
    eParamValue channel;
    eParamNumber powerMw;
};

constexpr Radio radios[] = {
    {OPTION_SOURCE_2_4GHZ_20MW_CH1, PV_BAND_2_4_GHZ, PV_CHANNEL24_1, NUM_THOUSAND_20},
    {OPTION_SOURCE_2_4GHZ_100MW_CH1, PV_BAND_2_4_GHZ, PV_CHANNEL24_1, NUM_THOUSAND_100},
    {OPTION_SOURCE_2_4GHZ_20MW_CH6, PV_BAND_2_4_GHZ, PV_CHANNEL24_6, NUM_THOUSAND_20},
    {OPTION_SOURCE_2_4GHZ_100MW_CH6, PV_BAND_2_4_GHZ, PV_CHANNEL24_6, NUM_THOUSAND_100},
    {OPTION_SOURCE_5GHZ_20MW_CH36, PV_BAND_5_GHZ, PV_CHANNEL5_36, NUM_THOUSAND_20},
    {OPTION_SOURCE_5GHZ_100MW_CH36, PV_BAND_5_GHZ, PV_CHANNEL5_36, NUM_THOUSAND_100},
    {OPTION_SOURCE_5GHZ_20MW_CH52, PV_BAND_5_GHZ, PV_CHANNEL5_52, NUM_THOUSAND_20},
    {OPTION_SOURCE_5GHZ_100MW_CH52, PV_BAND_5_GHZ, PV_CHANNEL5_52, NUM_THOUSAND_100},
};

template <class Row, std::size_t count>
const Row* FindRow(const Row (&table)[count], eEditOption option) {
    const Row* row = std::ranges::find(table, option, &Row::option);
    return row == std::end(table) ? nullptr : row;
}

/// Whole numbers are stored as ints, which is how files show them.
void SetLoss(Component& response, eParamName name, double lossDb) {
    if (lossDb == std::trunc(lossDb))
        ApplySettings(response, {{name, static_cast<int>(lossDb), PU_DB}});
    else
        ApplySettings(response, {{name, lossDb, PU_DB}});
}

void SetLosses(FreqResponseArray& table, eParamNumber frequencyMhz, const Losses& losses) {
    FreqResponse& response = *table.getResponse(frequencyMhz, PM_MEGA, true);
    SetLoss(response, PN_REFLOSS, losses.reflectionDb);
    if (losses.transmissionDb) {
        SetLoss(response, PN_TRANSLOSS, *losses.transmissionDb);
        ApplySettings(response, {{PN_VOLLOSS, NUM_HUNDRED_0, PU_DB}});
    }
}

} // namespace

bool OpticElement::setLossValues(eEditOption material, Component* target, FreqResponseArray* losses) {
    ApplySettings(*target, {{PN_RELPERM, NUM_SMALL_2}, {PN_RELCOND, NUM_FRACTION_0_05}, {PN_RELROUGH, NUM_RATIO_0_2}});
    if (const Material* row = FindRow(materials, material); row && losses) {
        SetLosses(*losses, NUM_FREQ_2400, row->at2400);
        SetLosses(*losses, NUM_FREQ_5000, row->at5000);
    }
    return true;
}

bool OpticElement::ReceiveEditOption(eActionEditOptions option) {
    for (const auto table : {walls, floors, ceilings}) {
        if (!(this->*table))
            this->*table = std::make_unique<FreqResponseArray>();
    }

    const auto choice = static_cast<eEditOption>(option);
    if (const Material* material = FindRow(materials, choice)) {
        // The loss table stands for the wall's thickness.
        if (material->table == walls)
            ApplySettings(*this, {{PN_THICKNESS, 0, PU_M, PM_MILLI}});
        ApplySettings(*this, {{PN_COLOR, material->color}, {PN_BRGHT, material->brightness}});
        setLossValues(choice, this, (this->*material->table).get());
    } else if (const CityBlock* block = FindRow(cityBlocks, choice)) {
        ApplySettings(*this, {{PN_BLKSZE, block->sizeM, PU_M},
                              {PN_SHAPRATIO1, NUM_SIZE_1},
                              {PN_SHAPRATIO2, block->secondRatio},
                              {PN_SHAPRATIO3, block->thirdRatio}});
    } else if (const Radio* radio = FindRow(radios, choice)) {
        ApplySettings(*this, {{PN_CNT, NUM_MILLION_500},
                              {PN_FREQ, radio->band == PV_BAND_5_GHZ ? NUM_FREQ_5000 : NUM_FREQ_2400, PU_HZ, PM_MEGA},
                              {PN_FREQBAND, radio->band},
                              {PN_FREQCHAN, radio->channel},
                              {PN_PWRWATT, radio->powerMw, PU_WAT, PM_MILLI},
                              {PN_GAINTX, NUM_GAIN_2, PU_DBI}});
        ApplyBandAndChannel(*this);
    }
    return true;
}
