// One step of many beams at once: their rays' nearest interfaces searched for on the pool's threads, in rounds.

#include "engine/propagation/BeamTracing.h"

#include "engine/base/CacheLineApart.h"
#include "engine/base/MakeOpenAndFill.h"
#include "engine/base/StopRequest.h"
#include "engine/base/WorkerPool.h"
#include "engine/base/WrittenFirst.h"
#include "engine/propagation/BeamPrefetch.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/SpentRays.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/InterfaceIndex.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace {

/// Enough rays to keep every thread busy, and few enough that a stop request is soon seen.
constexpr std::size_t raysPerRound = 65536;

/// The rays to be searched were mostly made on other threads, so each of their cache lines has to come from another
/// core's cache. Asking for a ray's lines a few rays before it is searched lets those transfers overlap the search.
constexpr std::size_t raysAhead = 2;

/// The beams that a list of ids names, null for an id without a beam, and their numbers of rays. Each beam lies
/// elsewhere, most of them where another thread last wrote them, so the pool's threads read them together: one thread
/// alone waited for each beam in turn, while the others had nothing to do.
struct ListedBeams {
    /// Told, on the calling thread, how far the beams are read from the first on, last with all of them.
    using Progress = std::function<void(const ListedBeams& listed, std::size_t readEnd)>;

    ListedBeams(std::span<const int> beamIds, WorkerPool& pool, const Progress& read = nullptr) {
        beams.Resize(beamIds.size());
        rayCounts.Resize(beamIds.size());
        pool.ForSharesInOrder(
            beamIds.size(), pool.SharesForReading(beamIds.size()),
            [&](std::size_t first, std::size_t end, std::size_t) {
                for (std::size_t position = first; position < end; ++position) {
                    BeamQUICK* beam = GETBEAM(beamIds[position]);
                    beams[position] = beam;
                    rayCounts[position] = beam ? static_cast<std::uint32_t>(beam->GetRaysCount()) : 0;
                }
            },
            [&](std::size_t readEnd) {
                if (read)
                    read(*this, readEnd);
            });
    }

    WrittenFirst<BeamQUICK*> beams;
    WrittenFirst<std::uint32_t> rayCounts;
};

/// Whole beams, until they hold raysPerRound rays, with their rays numbered through from the first beam's first.
class Round {
public:
    /// Takes the beams from `next` on, and tells where the next round begins.
    std::size_t Gather(const ListedBeams& listed, std::size_t next) {
        Begin(listed.beams.size(), next);
        Take(listed, listed.beams.size());
        return End();
    }
    /// Gather in parts: the round begins at the listed beam `next` of `listedCount`, takes the beams up to `readEnd`
    /// while it has room, as often as more are read, and ends.
    void Begin(std::size_t listedCount, std::size_t next) {
        // Most rounds take all the beams that are left. This thread gathers them while the pool waits, so the lists
        // get room for that once, are written by place and then cut to what the round took.
        beams.Resize(listedCount - next);
        firstRays.Resize(listedCount - next + 1);
        m_taken = 0;
        m_rayCount = 0;
        m_next = next;
    }
    void Take(const ListedBeams& listed, std::size_t readEnd) {
        std::size_t taken = m_taken;
        std::size_t rayCount = m_rayCount;
        std::size_t next = m_next;
        for (; next < readEnd && rayCount < raysPerRound; ++next) {
            if (BeamQUICK* beam = listed.beams[next]) {
                beams[taken] = beam;
                firstRays[taken] = rayCount;
                ++taken;
                rayCount += listed.rayCounts[next];
            }
        }
        m_taken = taken;
        m_rayCount = rayCount;
        m_next = next;
    }
    /// Tells where the next round begins.
    std::size_t End() {
        beams.Shrink(m_taken);
        firstRays[m_taken] = m_rayCount;
        firstRays.Shrink(m_taken + 1);
        return m_next;
    }
    std::size_t RayCount() const { return firstRays[firstRays.size() - 1]; }
    /// Where the rays of a beam lie in the numbering.
    std::size_t FirstRay(std::size_t beam) const { return firstRays[beam]; }
    std::size_t EndRay(std::size_t beam) const { return firstRays[beam + 1]; }
    std::size_t RayCount(std::size_t beam) const { return EndRay(beam) - FirstRay(beam); }
    /// The first beam whose rays begin at or after this position.
    std::size_t FirstBeamFrom(std::size_t ray) const {
        const std::span<const std::size_t> starts = firstRays.All().first(beams.size());
        return static_cast<std::size_t>(std::ranges::lower_bound(starts, ray) - starts.begin());
    }
    /// What the threads that search read of the round.
    struct Rays;
    Rays RaysOf() const;

    WrittenFirst<BeamQUICK*> beams;

private:
    WrittenFirst<std::size_t> firstRays; ///< Of each beam, and the end of the last.
    // Of the round being gathered.
    std::size_t m_taken = 0;
    std::size_t m_rayCount = 0;
    std::size_t m_next = 0;
};

/// The rays of a round in their beams' tables, which nothing changes while a round is searched; copying them out into
/// one list had been the calculation's thread's work alone.
struct Round::Rays {
    /// Calls `visit(position, ray)` for the rays from `first` to `end` in their order, for as long as it returns true.
    template <class Visitor>
    void Visit(std::size_t first, std::size_t end, Visitor visit) const {
        // The last beam that begins at or before `first`: the beams before a beam that holds it are empty.
        auto beam = static_cast<std::size_t>(std::ranges::upper_bound(firstRays.first(beams.size()), first) -
                                             firstRays.begin());
        for (beam = beam > 0 ? beam - 1 : 0; beam < beams.size() && firstRays[beam] < end; ++beam) {
            const RayTable& table = *beams[beam]->GetRaysp();
            const std::size_t firstOfBeam = firstRays[beam];
            const std::size_t endHere = std::min(end, firstRays[beam + 1]);
            for (std::size_t position = std::max(first, firstOfBeam); position < endHere; ++position) {
                if (position + raysAhead < endHere)
                    PrefetchBytes<true>(table[position + raysAhead - firstOfBeam].second, sizeof(Ray));
                if (!visit(position, *table[position - firstOfBeam].second))
                    return;
            }
        }
    }

    std::span<BeamQUICK* const> beams;
    std::span<const std::size_t> firstRays;
};

Round::Rays Round::RaysOf() const {
    return {beams.All(), firstRays.All()};
}

/// What becomes of a round's rays at the interfaces, beam by beam: the wanted hits of a beam grouped by interface in
/// the order in which its rays first reach them. A beam's groups lie at the place of its first ray, as a beam has no
/// more groups than rays.
class Groups {
public:
    void Reset(const Round& round, std::size_t interfaceCount) {
        const std::size_t rayCount = round.RayCount();
        m_ofRay.Resize(rayCount);
        m_positions.Resize(rayCount);
        m_sizes.Resize(rayCount);
        m_takers.Resize(rayCount);
        m_started.Resize(rayCount);
        m_volumes.Resize(round.beams.size());
        m_counts.assign(round.beams.size(), notGrouped);
        m_hits.assign(round.beams.size(), false);
        m_boxed.assign(round.beams.size(), false);
        m_interfaceCount = interfaceCount;
    }

    /// Groups the hits of one beam, whose rays are searched. `scratch` is the caller's own, and stays all -1.
    void Group(const Round& round, std::size_t beam, std::span<const FoundHit> found, std::vector<int>& scratch) {
        scratch.resize(m_interfaceCount, -1);
        const std::size_t first = round.FirstRay(beam);
        int count = 0;
        bool hit = false;
        for (std::size_t position = first; position < round.EndRay(beam); ++position) {
            const FoundHit& reached = found[position];
            m_ofRay[position] = -1;
            if (reached.position < 0)
                continue;
            hit = true;
            if (!reached.wanted)
                continue;
            int& group = scratch[static_cast<std::size_t>(reached.position)];
            if (group < 0) {
                group = count++;
                m_positions[first + static_cast<std::size_t>(group)] = reached.position;
                m_sizes[first + static_cast<std::size_t>(group)] = 0;
            }
            m_ofRay[position] = group;
            ++m_sizes[first + static_cast<std::size_t>(group)];
        }
        for (const int position : m_positions.All().subspan(first, static_cast<std::size_t>(count)))
            scratch[static_cast<std::size_t>(position)] = -1;
        m_hits[beam] = hit;
        m_counts[beam] = count;
        // Read here, where a thread that searched the rays has just been at the beam: the thread that opens the
        // takers would otherwise wait for the beam's line to come from that thread's cache, beam after beam.
        m_volumes[beam] = count > 0 ? round.beams[beam]->volume : nullptr;
    }
    /// Fits the box of a beam whose rays are all searched, on the thread that searched them and holds them in its
    /// cache, in place of TakeOver. Only the test-point pass reads the box, and a stop request, which may keep the
    /// beam from being handed over, skips that pass.
    void FitBox(const Round& round, std::size_t beam) {
        round.beams[beam]->CheckRayLimits();
        m_boxed[beam] = true;
    }
    bool BoxFitted(std::size_t beam) const { return m_boxed[beam]; }
    bool IsGrouped(std::size_t beam) const { return m_counts[beam] != notGrouped; }
    bool AnyHit(std::size_t beam) const { return m_hits[beam]; }
    int GroupCount(std::size_t beam) const { return m_counts[beam]; }
    /// The volume of a beam with groups.
    Volume* VolumeOf(std::size_t beam) const { return m_volumes[beam]; }

    std::span<const int> Positions(const Round& round, std::size_t beam) const {
        return m_positions.All().subspan(round.FirstRay(beam), static_cast<std::size_t>(m_counts[beam]));
    }
    std::span<const std::size_t> Sizes(const Round& round, std::size_t beam) const {
        return m_sizes.All().subspan(round.FirstRay(beam), static_cast<std::size_t>(m_counts[beam]));
    }
    std::span<BeamQUICK*> Takers(const Round& round, std::size_t beam) {
        return m_takers.All().subspan(round.FirstRay(beam), static_cast<std::size_t>(m_counts[beam]));
    }
    std::span<char> Started(const Round& round, std::size_t beam) {
        return m_started.All().subspan(round.FirstRay(beam), static_cast<std::size_t>(m_counts[beam]));
    }
    std::span<const int> OfRays(const Round& round, std::size_t beam) const {
        return m_ofRay.All().subspan(round.FirstRay(beam), round.RayCount(beam));
    }

private:
    static constexpr int notGrouped = -1;

    // Of each ray, or of each group at the place of its beam's first ray.
    WrittenFirst<int> m_ofRay; ///< The group of each ray in its beam's groups, -1 for none.
    WrittenFirst<int> m_positions;
    WrittenFirst<std::size_t> m_sizes;
    WrittenFirst<BeamQUICK*> m_takers;
    WrittenFirst<char> m_started;    ///< Whether the taker of the group was started for it.
    WrittenFirst<Volume*> m_volumes; ///< Of each beam that has groups.
    std::vector<int> m_counts;       ///< Of each beam.
    std::vector<char> m_hits;        ///< Whether any ray of the beam hit.
    std::vector<char> m_boxed;       ///< Whether FitBox was called for the beam.
    std::size_t m_interfaceCount = 0;
};

/// What a thread that searches reads for every ray, taken once from the calculation's thread. Read through the
/// captured references, each read would go to the calculation's stack, whose cache line that thread keeps writing
/// while it hands the searched beams over, and wait for the line to come back.
struct Shared {
    Round::Rays rays;
    std::span<FoundHit> found;
    const InterfaceIndex& index;
    std::vector<TriangleTree::Hit>& candidates;
    const SpentRays* spent;
};

/// Gives the rays of a searched beam whose takers are started to them.
void HandOverToTakers(Round& round, Groups& groups, std::size_t beam) {
    round.beams[beam]->TakeOver(groups.OfRays(round, beam), groups.Takers(round, beam), groups.Started(round, beam),
                                groups.BoxFitted(beam));
}

/// TransmitBeamsToInterfaces for interfaces that neither detect nor diffract, in rounds and shares of the same sizes.
bool TakeOverOnThreads(std::span<const int> beamIds, InterfaceIndex& index, WorkerPool& pool) {
    const std::size_t shareCount = pool.SharesForUnevenItems();
    std::vector<CacheLineApart<std::vector<TriangleTree::Hit>>> candidates(shareCount);
    std::vector<CacheLineApart<std::vector<int>>> scratch(shareCount);
    std::vector<int> ownScratch;
    Round round;
    const WrittenFirst<BeamQUICK*>& beams = round.beams;
    WrittenFirst<FoundHit> found;
    Groups groups;
    const SpentRays* const spent = SpentRays::Current();
    bool anyHit = false;
    // This thread gathers the first round as the threads read the beams.
    round.Begin(beamIds.size(), 0);
    const ListedBeams listed(beamIds, pool,
                             [&round](const ListedBeams& read, std::size_t readEnd) { round.Take(read, readEnd); });
    for (std::size_t next = 0; next < beamIds.size() && !StopRequest::Pending();) {
        next = next == 0 ? round.End() : round.Gather(listed, next);
        // The thread that searches a ray writes its hit before anything reads it, and the rays that a stop request
        // leaves unsearched have none; no beam of theirs is handed over.
        found.Resize(round.RayCount());
        groups.Reset(round, index.Interfaces().size());
        // Each ray is ended where it hits, by the thread that searched it, which also groups the hits of the beams
        // that lie wholly in its share; this thread groups the others, and starts the collecting beams in the order
        // of the beams, as soon as a beam's rays are searched. Meanwhile the threads give the rays of each beam whose
        // takers are started to them, each share of rays those of the beams that begin in it, as a beam's rays take
        // most of that time: in a round of their own they waited for this thread to start the last beams' takers.
        // That needs no order. A beam's takers are its own, as the collecting beams of a beam are ended before those
        // of the next are started, so starting a later beam's takers touches nothing that handing it over writes.
        std::size_t planned = 0;
        std::atomic<std::size_t> opened = 0; ///< planned, for the threads that hand beams over
        const std::size_t rayCount = round.RayCount();
        MakeOpenAndFill(
            pool, rayCount, shareCount,
            [&](std::size_t first, std::size_t end, std::size_t share) {
                const Shared here = {round.RaysOf(), found.All(), index, candidates[share].value, spent};
                bool stopped = false;
                std::size_t searchedEnd = end;
                // The thread's flag read once for the share.
                const SharedValue* const stop = StopRequest::Watched();
                here.rays.Visit(first, end, [&here, &stopped, &searchedEnd, stop](std::size_t position, Ray& ray) {
                    if (StopRequest::Pending(stop)) {
                        stopped = true;
                        searchedEnd = position;
                        return false;
                    }
                    const InterfaceIndex::Found nearest = here.index.Find(ray, here.candidates);
                    FoundHit& hit = here.found[position];
                    hit = {nearest.distance, static_cast<int>(nearest.position)};
                    if (nearest.position >= 0) {
                        ray.SetLength(nearest.distance);
                        ray.hitInterfaceId = here.index.InterfaceAt(nearest.position)->GetSimObjectID();
                        hit.wanted = !SpentRays::UnwantedAfter(ray, here.spent);
                    }
                    return true;
                });
                std::fill(here.found.begin() + static_cast<std::ptrdiff_t>(searchedEnd),
                          here.found.begin() + static_cast<std::ptrdiff_t>(end), FoundHit{});
                for (std::size_t beam = round.FirstBeamFrom(first);
                     beam < beams.size() && round.FirstRay(beam) < end && round.EndRay(beam) <= end; ++beam) {
                    if (round.RayCount(beam) > 0) {
                        groups.Group(round, beam, found.All(), scratch[share].value);
                        if (!stopped)
                            groups.FitBox(round, beam);
                    }
                }
            },
            [&](std::size_t searched) {
                // A share that a stop request cut short is marked done only after the thread that searched it saw
                // the request, which stays; asking once for all the beams of the shares that are done sees it.
                if (StopRequest::Pending())
                    return;
                // The beam and the flag are this call's own until it ends, so that the calls in the loop, which
                // could change whatever the lambdas share, do not make the loop read them again for each beam.
                std::size_t beam = planned;
                bool hit = anyHit;
                for (; beam < beams.size() && round.EndRay(beam) <= searched; ++beam) {
                    if (!groups.IsGrouped(beam))
                        groups.Group(round, beam, found.All(), ownScratch);
                    // Most beams have no rays that go on, and then they reach no interface.
                    if (index.AnyReached())
                        index.ResetReached();
                    if (groups.GroupCount(beam) > 0)
                        BeamQUICK::OpenTakers(index, groups.VolumeOf(beam), groups.Positions(round, beam),
                                              groups.Sizes(round, beam), groups.Takers(round, beam),
                                              groups.Started(round, beam));
                    hit = groups.AnyHit(beam) || hit;
                }
                planned = beam;
                anyHit = hit;
                opened.store(beam, std::memory_order_release);
            },
            [&](std::size_t first, std::size_t end) {
                // What a stop request left unopened is not handed over, in this round or in the one for the shares
                // that waited too long.
                const std::size_t openedEnd = opened.load(std::memory_order_acquire);
                for (std::size_t beam = round.FirstBeamFrom(first);
                     beam < std::min(round.FirstBeamFrom(end), openedEnd); ++beam)
                    HandOverToTakers(round, groups, beam);
            },
            [&round](std::size_t end) { return round.FirstBeamFrom(end); },
            [&planned](std::size_t) { return planned; });
        // The beams without rays after the last ray begin in no share.
        for (std::size_t beam = round.FirstBeamFrom(rayCount); beam < planned; ++beam)
            HandOverToTakers(round, groups, beam);
    }
    return anyHit;
}

} // namespace

bool TransmitBeamsToInterfaces(std::span<const int> beamIds, InterfaceIndex& index, WorkerPool& pool) {
    // Without them the beams that collect the rays need only be named in order, and take their rays on the threads.
    const auto detects = [](const Interface* interface) { return interface->detection != nullptr; };
    if (!index.DiffractionOn() && std::ranges::none_of(index.Interfaces(), detects))
        return TakeOverOnThreads(beamIds, index, pool);

    const std::size_t shareCount = pool.SharesForUnevenItems();
    std::vector<CacheLineApart<std::vector<TriangleTree::Hit>>> candidates(shareCount);
    Round round;
    std::vector<FoundHit> found;
    bool anyHit = false;
    const ListedBeams listed(beamIds, pool);
    for (std::size_t next = 0; next < beamIds.size() && !StopRequest::Pending();) {
        next = round.Gather(listed, next);
        found.assign(round.RayCount(), {});
        // Handing a beam over reads only its own rays' hits and touches neither the index's tree nor the other rays,
        // so this thread hands the beams over, in their order, as soon as their rays are searched.
        std::size_t handed = 0;
        const auto handOver = [&](std::size_t searched) {
            for (; handed < round.beams.size() && round.EndRay(handed) <= searched && !StopRequest::Pending();
                 ++handed) {
                index.ResetReached();
                anyHit = round.beams[handed]->TransmitToInterfaces(
                             index, std::span(found).subspan(round.FirstRay(handed), round.RayCount(handed))) ||
                         anyHit;
            }
        };
        pool.ForSharesInOrder(
            round.RayCount(), shareCount,
            [&](std::size_t first, std::size_t end, std::size_t share) {
                const Shared here = {round.RaysOf(), found, index, candidates[share].value, nullptr};
                // A ray left out for a stop request is never handed over: the request is seen there too.
                const SharedValue* const stop = StopRequest::Watched();
                here.rays.Visit(first, end, [&here, stop](std::size_t position, Ray& ray) {
                    if (StopRequest::Pending(stop))
                        return false;
                    const InterfaceIndex::Found nearest = here.index.Find(ray, here.candidates);
                    here.found[position] = {nearest.distance, static_cast<int>(nearest.position)};
                    return true;
                });
            },
            handOver);
    }
    return anyHit;
}
