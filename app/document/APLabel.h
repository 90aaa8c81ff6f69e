#pragma once

#include "app/document/SurveyData.h"

class MasterAPNames;

/// "AP#3 Lobby", or "AP#3 [vendor text] Ch 6" for an access point without a name.
QString FormatAPLabel(int apIndex, const _APDetails& ap);

/// The label without its number: what the user edits to rename the access point.
QString EditableAPLabel(const _APDetails& ap);

/// Plain text for a marker: "AP#3 Lobby" and the address, or only the name if `apIndex` is no access point.
QString FormatAPTooltip(const SurveyData& survey, int apIndex, const QString& name);

/// Names an access point, and its marker if that still had the old name. An empty text, or the label of an unnamed
/// access point, brings back the master list's name, or else removes the name. The caller marks the survey modified.
void RenameAccessPoint(SurveyData& survey, int apIndex, const QString& typedText, const MasterAPNames& masterNames);

/// Gives each access point that the master list holds the name it has there. True if any name changed.
bool ApplyMasterAPNames(SurveyData& survey, const MasterAPNames& masterNames);
