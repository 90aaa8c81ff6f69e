#include "app/document/APFilter.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

int LeadingInteger(const QString& field) {
    constexpr long long limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::strtoll(field.toLatin1().constData(), nullptr, 10), -limit, limit));
}

} // namespace

APFilter ParseAPFilter(const QString& text, int apCount) {
    APFilter filter;
    if (text == AllAPsFilter) {
        for (int index = 0; index < apCount; ++index)
            filter.apIndices.insert(filter.apIndices.end(), index);
        return filter;
    }
    for (const QString& field : text.split(',', Qt::SkipEmptyParts)) {
        const int value = LeadingInteger(field);
        if (value < 0)
            filter.channels.insert(-value);
        else if (value < apCount)
            filter.apIndices.insert(value);
    }
    return filter;
}

QString FormatAPFilter(const std::vector<int>& values) {
    QStringList fields;
    for (int value : values)
        fields << QString::number(value);
    return fields.join(',');
}

QString FormatAPFilter(const APFilter& filter) {
    std::vector<int> values(filter.apIndices.begin(), filter.apIndices.end());
    for (int channel : filter.channels)
        values.push_back(-channel);
    return FormatAPFilter(values);
}
