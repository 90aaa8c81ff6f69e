#pragma once

#include "app/document/Records.h"

#include <QByteArray>

/// An SSID is any bytes. A hidden network's NULs become the empty name; broken UTF-8 and control characters U+FFFD.
QString SsidText(const QByteArray& bytes);

/// 0 outside the 2.4 and 5 GHz bands.
int ChannelOfFrequency(int megahertz);

/// What a beacon or probe response says of its network; all but the address. The bytes come from the air, and may be
/// anything: an element that is cut short ends the list, one that is too short for its kind is ignored.
_APDetails DescribeNetwork(int channel, int capability, const QByteArray& elements);
