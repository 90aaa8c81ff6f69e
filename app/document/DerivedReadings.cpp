#include "app/document/DerivedReadings.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>

namespace {

constexpr std::size_t kNeighbourCount = 6;
constexpr double kLeastDistanceMm = 500;

using Neighbour = PointIndex::Neighbour;

/// A neighbour's reading of an access point that the point itself lacks.
struct Hearing {
    const _APStats* reading;
    const Neighbour* by;
};

std::vector<Neighbour> NearestPeers(const _DataEntry& point, const PointIndex& index) {
    std::vector<Neighbour> peers = index.Near(point.x, point.y);
    std::erase_if(peers, [&](const Neighbour& peer) {
        return peer.entry == &point || !peer.entry->HasWiFi() || peer.entry->mergeRun != point.mergeRun;
    });
    const auto last = peers.begin() + std::min(peers.size(), kNeighbourCount);
    std::ranges::partial_sort(peers, last, {},
                              [](const Neighbour& peer) { return std::pair(peer.distanceSquared, peer.entry->index); });
    peers.erase(last, peers.end());
    return peers;
}

/// Sorted by access point, with one hearing per neighbour.
std::vector<Hearing> MissedHearings(const _DataEntry& point, const std::vector<Neighbour>& peers) {
    std::vector<int> heard;
    for (const _APStats& reading : point.readings)
        if (!reading.derived)
            heard.push_back(reading.apIndex);
    std::ranges::sort(heard);

    std::vector<Hearing> hearings;
    for (const Neighbour& peer : peers)
        for (const _APStats& reading : peer.entry->readings)
            if (!reading.derived && !std::ranges::binary_search(heard, reading.apIndex))
                hearings.push_back({&reading, &peer});
    const auto key = [](const Hearing& hearing) { return std::pair(hearing.reading->apIndex, hearing.by); };
    std::ranges::stable_sort(hearings, {}, key);
    hearings.erase(std::ranges::unique(hearings, {}, key).begin(), hearings.end());
    return hearings;
}

/// Hearers all on one side may just mark the edge of the access point's range.
bool Surround(const _DataEntry& point, std::span<const Hearing> hearings) {
    for (const Hearing& a : hearings) {
        for (const Hearing& b : hearings) {
            const _DataEntry &p = *a.by->entry, &q = *b.by->entry;
            const bool haveDirections = a.by->distanceSquared > 0 && b.by->distanceSquared > 0;
            if (haveDirections && (p.x - point.x) * (q.x - point.x) + (p.y - point.y) * (q.y - point.y) <= 0)
                return true;
        }
    }
    return false;
}

_APStats WeightedMean(std::span<const Hearing> hearings) {
    double signal = 0, noise = 0, weights = 0;
    for (const Hearing& hearing : hearings) {
        const double weight = 1 / std::max(std::sqrt(double(hearing.by->distanceSquared)), kLeastDistanceMm);
        signal += weight * hearing.reading->signalDbm;
        noise += weight * hearing.reading->noiseDbm;
        weights += weight;
    }
    return {hearings.front().reading->apIndex, static_cast<int>(std::lround(signal / weights)),
            static_cast<int>(std::lround(noise / weights)), true};
}

} // namespace

bool DeriveReadings(_DataEntry& point, const PointIndex& index) {
    if (!point.HasWiFi())
        return false;
    const std::vector<Neighbour> peers = NearestPeers(point, index);
    const std::vector<Hearing> hearings = MissedHearings(point, peers);

    std::vector<_APStats> readings = point.readings;
    std::erase_if(readings, [](const _APStats& reading) { return reading.derived; });
    for (auto first = hearings.begin(); first != hearings.end();) {
        const auto last = std::find_if(first, hearings.end(), [&](const Hearing& hearing) {
            return hearing.reading->apIndex != first->reading->apIndex;
        });
        const std::span ofOneAP(first, last);
        if (2 * ofOneAP.size() >= peers.size() && Surround(point, ofOneAP))
            readings.push_back(WeightedMean(ofOneAP));
        first = last;
    }
    if (readings == point.readings)
        return false;
    point.readings = readings;
    return true;
}
