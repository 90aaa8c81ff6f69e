// Sending on the beams of many interfaces at once, with the rays shared out over the pool's threads.

#include "engine/surfaces/Interface.h"

#include "engine/base/CacheLineApart.h"
#include "engine/base/MakeOpenAndFill.h"
#include "engine/base/StopRequest.h"
#include "engine/base/WorkerPool.h"
#include "engine/base/WrittenFirst.h"
#include "engine/propagation/BeamPrefetch.h"
#include "engine/propagation/RayMemory.h"
#include "engine/surfaces/ContinuedRays.h"
#include "engine/surfaces/RayContinuation.h"
#include "engine/surfaces/SurfaceShape.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

/// What LaunchContinuation does for rays without test rays, but for what it copies from the collected beam and for
/// adding the rays: the beam takes its id and its place in the volume now, and has room for `count` rays, which the
/// threads add later without taking memory, so that several of them may fill beams at once. `record` is the volume's
/// record.
BeamQUICK* OpenContinuation(std::size_t count, Volume& volume, EMRadiation& record) {
    auto beam = std::make_unique<BeamQUICK>();
    beam->ReserveNew(count);
    // Without rays there are none to tell of the volume, and a new beam owns the rays that it will hold.
    beam->volume = &volume;
    volume.ListOpenedBeam(beam->beamId, record);
    return beam.release();
}

/// The beam takes the source and the tri-rays of the collected beam, before it takes its rays.
void StartFilling(BeamQUICK& beam, const BeamQUICK& collected) {
    beam.sourceName = collected.sourceName;
    beam.AddTriRays(*collected.GetTriRaysp());
}

/// The rays that went one way from the first rays of a collected beam, in the lists of the share that began it, and
/// the beam that takes them.
struct ContinuedPart {
    std::size_t from = 0;
    std::size_t to = 0;
    BeamQUICK* beam = nullptr;
};

/// A collected beam between being taken and having its continuations launched.
struct WaitingBeam {
    /// Where its rays lie in the numbering of the waiting beams' rays.
    std::size_t FirstRayPosition() const { return firstRay + 1; }
    std::size_t EndPosition() const { return firstRay + 1 + rayCount; }

    Interface* interface;
    BeamQUICK* collected;
    Interface::Sides sides;
    std::size_t firstRay; ///< Counting the rays of all waiting beams before it, plus one for each beam.
    std::uint32_t rayCount;
    /// The share that began it, unless a stop request kept that share from it.
    std::uint32_t share = notBegun;
    static constexpr std::uint32_t notBegun = ~std::uint32_t{0};
    ContinuedPart reflected{};
    ContinuedPart transmitted{};
};

/// What a share made: the rays that went each way, and how many of them at the front are of the beam that began in an
/// earlier share and goes on in this one.
struct ShareMade {
    ContinuedRays rays;
    std::size_t leadingReflected = 0;
    std::size_t leadingTransmitted = 0;
};

} // namespace

bool Interface::ContinuesAlone(std::span<const WaitingCollected> waiting) {
    const InterfaceSettings& settings = Settings();
    if (settings.ReflectsDiffusely())
        return false;
    switch (settings.type) {
    case PV_TYPE_POINT_POINT_HEIGHT:
    case PV_TYPE_POLYGON_FACE:
    case PV_TYPE_3D_MODEL:
        break;
    case PV_TYPE_APERTURE_FUNCTION:
    case PV_TYPE_CLOSED_SURFACE:
        // The shape reads its parameters on first asking; after that, placing it only reads.
        if (shape)
            shape->Placed();
        break;
    default:
        return false;
    }
    for (const WaitingCollected& collected : waiting) {
        if (!collected.beam)
            continue;
        const Volume* nearVolume = collected.volume ? collected.volume : Volume::Default();
        if (collected.hasTestRays || (nearVolume && !nearVolume->GetMedium()))
            return false;
    }
    return true;
}

bool Interface::TransmitRadiation(std::span<Interface* const> interfaces, WorkerPool& pool) {
    bool moved = false;
    std::vector<WaitingBeam> waiting;
    std::vector<std::pair<Interface*, std::size_t>> turns; // each with the end of its waiting beams
    const std::size_t shareCount = pool.SharesForUnevenItems();
    // Each share's rays in one pair of lists, so that the threads need not take memory for each beam.
    std::vector<CacheLineApart<ShareMade>> made(shareCount);
    const auto raysBefore = [&waiting] { return waiting.empty() ? 0 : waiting.back().EndPosition(); };
    const auto sendWaiting = [&] {
        // Shares of equal numbers of rays, which may divide a beam: a wall near the source can collect more than all
        // the others together, and one share that held it whole had kept the other threads waiting for its end. The
        // continuations of a ray read only that ray, so each share continues its part of a beam as the beam's own loop
        // would, and the parts are joined in their order.
        const auto continueShare = [&](std::size_t first, std::size_t end, std::size_t share) {
            const RayBatch batch;
            ShareMade& here = made[share].value;
            ContinuedRays& rays = here.rays;
            // A ray is reflected once and transmitted once at most.
            rays.reflected.reserve(end - first);
            rays.transmitted.reserve(end - first);
            MediumMemos memos;
            LastContinuation last(memos);
            // The last beam that begins at or before the first position, which may go on from an earlier share.
            auto beam = std::ranges::upper_bound(waiting, first, {}, &WaitingBeam::firstRay);
            if (beam != waiting.begin())
                --beam;
            for (; beam != waiting.end() && beam->firstRay < end && !StopRequest::Pending(); ++beam) {
                const std::size_t raysFrom = beam->FirstRayPosition();
                const std::size_t from = std::max(first, raysFrom) - raysFrom;
                const std::size_t to = std::min(end, beam->EndPosition()) - raysFrom;
                const bool beginsHere = beam->firstRay >= first;
                if (!beginsHere && from >= to)
                    continue;
                if (beginsHere) {
                    beam->share = static_cast<std::uint32_t>(share);
                    beam->reflected.from = rays.reflected.size();
                    beam->transmitted.from = rays.transmitted.size();
                }
                // Only rays without test rays are continued here.
                beam->interface->TransmitRays(*beam->collected->GetRaysp(), from, to, rays, beam->sides.nearVolume,
                                              beam->sides.farVolume, last);
                if (beginsHere) {
                    beam->reflected.to = rays.reflected.size();
                    beam->transmitted.to = rays.transmitted.size();
                } else {
                    here.leadingReflected = rays.reflected.size();
                    here.leadingTransmitted = rays.transmitted.size();
                }
            }
        };
        // Where each share begins, as the rounds below share the rays out: asked for every beam as it is opened and
        // filled, each had been a division on the thread that opens the beams.
        const std::size_t rayCount = raysBefore();
        std::vector<std::size_t> shareStarts(shareCount);
        for (std::size_t share = 0; share < shareCount; ++share)
            shareStarts[share] = WorkerPool::ShareStart(rayCount, share, shareCount);
        // Calls `visit(lists, from, to)` for each part of what went one way from the beam, in their order.
        const auto forEachPart = [&](const WaitingBeam& beam, bool reflected, const auto& visit) {
            std::size_t share = beam.share != WaitingBeam::notBegun
                                    ? beam.share
                                    : WorkerPool::ShareHolding(beam.firstRay, rayCount, shareCount);
            const ContinuedPart& part = reflected ? beam.reflected : beam.transmitted;
            const auto listsOf = [&made, reflected](std::size_t share) -> NewRays& {
                ContinuedRays& rays = made[share].value.rays;
                return reflected ? rays.reflected : rays.transmitted;
            };
            visit(listsOf(share), part.from, part.to);
            // The later shares that hold any of its rays.
            for (++share; share < shareCount && shareStarts[share] < beam.EndPosition(); ++share) {
                const ShareMade& later = made[share].value;
                visit(listsOf(share), 0, reflected ? later.leadingReflected : later.leadingTransmitted);
            }
        };
        const auto madeCount = [&](const WaitingBeam& beam, bool reflected) {
            std::size_t count = 0;
            forEachPart(beam, reflected, [&count](NewRays&, std::size_t from, std::size_t to) { count += to - from; });
            return count;
        };
        // The beams take their ids in the order of the interfaces' own loop, as soon as the rays of an interface's
        // beams are made, while the threads go on with the later ones; then the beams take their rays, and what they
        // carry of the beams that they continue, on the threads. Opening a beam touches only the beam, its volume's
        // lists and the table of beams, which making rays never reads.
        std::size_t next = 0;
        std::size_t turn = 0;
        bool stopped = false;
        // The beams of one side of an interface go to the same volume, one after the other.
        struct KnownRecord {
            Volume* volume = nullptr;
            EMRadiation* record = nullptr;
        };
        std::array<KnownRecord, 2> known{};
        const auto recordOf = [&known](Volume& volume, bool near) -> EMRadiation& {
            KnownRecord& last = known[near ? 0 : 1];
            if (last.volume != &volume)
                last = {&volume, &volume.Record()};
            return *last.record;
        };
        const auto openMade = [&](std::size_t madeUpTo) {
            for (; turn < turns.size() && !stopped; ++turn) {
                const auto& [interface, end] = turns[turn];
                if (end > next && waiting[end - 1].EndPosition() > madeUpTo)
                    return;
                if (StopRequest::Pending()) {
                    stopped = true;
                    return;
                }
                // The beam and the flag are the loop's own while it runs, so that what opening a beam calls, which
                // could change whatever the lambdas share, does not make the loop read them again for each beam.
                std::size_t position = next;
                bool opened = false;
                for (; position < end; ++position) {
                    // The threads have just written what they made of these beams.
                    constexpr std::size_t beamsAhead = 4;
                    if (position + beamsAhead < end)
                        PrefetchBytes(&waiting[position + beamsAhead], sizeof(WaitingBeam));
                    WaitingBeam& beam = waiting[position];
                    for (const bool reflected : {true, false}) {
                        if (const std::size_t count = madeCount(beam, reflected); count > 0) {
                            Volume& volume = reflected ? *beam.sides.nearVolume : *beam.sides.farVolume;
                            (reflected ? beam.reflected : beam.transmitted).beam =
                                OpenContinuation(count, volume, recordOf(volume, reflected));
                            opened = true;
                        }
                    }
                }
                next = position;
                moved = opened || moved;
                moved = interface->TransmitDiffracted() || moved;
            }
        };
        // Whether a waiting beam's rays begin before a position: the waiting beams are in the order of their rays.
        const auto begins = [](const WaitingBeam& beam, std::size_t position) { return beam.firstRay < position; };
        // Every ray of the beams that begin at a position from `first` to `end` joins the beam that continues it; what
        // a stop request left without a beam goes.
        const auto fillShare = [&](std::size_t first, std::size_t end) {
            const RayBatch batch;
            const auto from = std::lower_bound(waiting.begin(), waiting.end(), first, begins);
            const auto to = std::lower_bound(from, waiting.end(), end, begins);
            for (const WaitingBeam& beam : std::span(from, to)) {
                beam.collected->interfaceTransmitted = true;
                for (const bool reflected : {true, false}) {
                    BeamQUICK* taker = (reflected ? beam.reflected : beam.transmitted).beam;
                    if (taker)
                        StartFilling(*taker, *beam.collected);
                    const int volumeId = taker && taker->volume ? taker->volume->GetSimObjectID() : SimObject::noId;
                    forEachPart(beam, reflected, [taker, volumeId](NewRays& lists, std::size_t from, std::size_t to) {
                        const std::span<Ray* const> rays = lists.All().subspan(from, to - from);
                        if (taker) {
                            // The rays join the beam as they would have joined it before it entered its volume.
                            for (Ray* ray : rays) {
                                taker->AddRay(ray);
                                ray->SetVolumeID(volumeId);
                            }
                        } else {
                            for (Ray* ray : rays)
                                delete ray;
                        }
                        // Should a later beam fail to take its rays, the lists then delete only those that no beam
                        // has.
                        lists.Forget(from, to);
                    });
                }
            }
        };
        // Sending diffracted rays on makes rays outside the threads' batches, and new objects of the scene.
        const bool diffracted = std::ranges::any_of(
            turns, [](const std::pair<Interface*, std::size_t>& turn) { return !turn.first->diffractSources.empty(); });
        // A share that a stop request keeps from its work leaves no rays of an earlier beam.
        for (CacheLineApart<ShareMade>& share : made) {
            share.value.leadingReflected = 0;
            share.value.leadingTransmitted = 0;
        }
        bool filled = false;
        try {
            if (waiting.empty()) {
                openMade(0);
            } else if (diffracted) {
                pool.ForShares(rayCount, shareCount, continueShare);
                openMade(rayCount);
            } else {
                filled = true;
                // A share's beams can take their rays once they are opened, and those of the first shares are opened
                // while the threads make the rays of the last: the threads fill them meanwhile.
                MakeOpenAndFill(
                    pool, rayCount, shareCount, continueShare, openMade, fillShare,
                    [&](std::size_t end) {
                        return static_cast<std::size_t>(std::lower_bound(waiting.begin(), waiting.end(), end, begins) -
                                                        waiting.begin());
                    },
                    // After a stop request no more beams are opened, and the rays of the others go as soon as all
                    // of them are made.
                    [&](std::size_t madeEnd) {
                        if (!stopped)
                            return next;
                        const auto made = [](std::size_t position, const WaitingBeam& beam) {
                            return position < beam.EndPosition();
                        };
                        return static_cast<std::size_t>(
                            std::upper_bound(waiting.begin(), waiting.end(), madeEnd, made) - waiting.begin());
                    });
            }
        } catch (...) {
            // The lists delete the rays that no beam has taken.
            for (CacheLineApart<ShareMade>& share : made) {
                share.value.rays.reflected.clear();
                share.value.rays.transmitted.clear();
            }
            throw;
        }
        if (!filled) {
            // Shares of equal numbers of rays again, each with the beams that begin in it.
            pool.ForShares(rayCount, shareCount,
                           [&](std::size_t first, std::size_t end, std::size_t) { fillShare(first, end); });
        }
        // Every ray now belongs to a beam.
        for (CacheLineApart<ShareMade>& share : made) {
            share.value.rays.reflected.Release();
            share.value.rays.transmitted.Release();
        }
        waiting.clear();
        turns.clear();
    };

    // The collected beams were last written by the threads that filled them, so the threads read what the turns
    // need of them. Until an interface's turn, only the turns of others run, which read and change only their own
    // beams and make new ones. The threads also read the interfaces' lists: with a thousand walls, each list's place
    // and size had been one wait after another for this thread alone.
    std::vector<std::size_t> firstWaiting(interfaces.size() + 1, 0);
    // Whether the interface has diffraction sources to send on, read with its lists.
    std::vector<char> diffracts(interfaces.size(), 0);
    pool.ForShares(interfaces.size(), pool.SharesForReading(interfaces.size()),
                   [&](std::size_t first, std::size_t end, std::size_t) {
                       for (std::size_t turn = first; turn < end; ++turn) {
                           const Interface& interface = *interfaces[turn];
                           firstWaiting[turn + 1] = interface.beamIds.size() - interface.m_beamsSent;
                           diffracts[turn] = !interface.diffractSources.empty();
                       }
                   });
    std::partial_sum(firstWaiting.begin(), firstWaiting.end(), firstWaiting.begin());
    // Written by the threads that read the beams, each record whole.
    WrittenFirst<WaitingCollected> collectedBeams;
    collectedBeams.Resize(firstWaiting.back());
    waiting.reserve(collectedBeams.size());
    // The turns of the interfaces whose beams are read are taken here while the threads read the later ones, up to
    // the first that does not continue alone: that one sends its waiting beams on with the pool.
    std::size_t turn = 0;
    bool stopped = false;
    bool notAlone = false; ///< Found of the turn `turn`, which waits for the end of the reading.
    const auto takeTurns = [&](std::size_t readEnd, bool reading) {
        for (; turn < interfaces.size() && firstWaiting[turn + 1] <= readEnd && !stopped; ++turn) {
            // Most walls of a large floor have nothing waiting in a step. The turn of one with no beam waiting and
            // nothing to diffract changes nothing, whether its beams would go on with the pool's threads or in its own
            // loop: it is passed over without touching the interface.
            if (firstWaiting[turn + 1] == firstWaiting[turn] && !diffracts[turn])
                continue;
            Interface* interface = interfaces[turn];
            if (StopRequest::Pending()) {
                stopped = true;
                return;
            }
            const std::span collected =
                collectedBeams.All().subspan(firstWaiting[turn], firstWaiting[turn + 1] - firstWaiting[turn]);
            if (std::exchange(notAlone, false) || !interface->ContinuesAlone(collected)) {
                if (reading) {
                    notAlone = true;
                    return;
                }
                // What it does may change what the waiting beams and the later ones would read, so it takes its turn
                // between them.
                sendWaiting();
                moved = interface->TransmitRadiation() || moved;
                continue;
            }
            // Every near volume of these beams has a medium, so the sides of one volume and its optics stay as they
            // are found for its first beam.
            Volume* lastVolume = nullptr;
            std::optional<Sides> lastSides;
            for (const WaitingCollected& beam : collected) {
                ++interface->m_beamsSent;
                if (!beam.beam || beam.transmitted)
                    continue;
                // The flag is raised as the beam's continuations take their rays, on the threads.
                if (!beam.volume || beam.volume != lastVolume) {
                    lastSides = beam.volume ? interface->SidesFrom(*beam.volume) : interface->SidesOf(*beam.beam);
                    lastVolume = beam.volume;
                    if (lastSides) {
                        // A volume reads its optics on first asking, and again once an interface sent on alone has
                        // given it a medium; the threads find them read.
                        lastSides->nearVolume->Optics();
                        lastSides->farVolume->Optics();
                    }
                }
                if (!lastSides) {
                    beam.beam->interfaceTransmitted = true;
                    continue;
                }
                waiting.push_back(
                    {interface, beam.beam, *lastSides, raysBefore(), static_cast<std::uint32_t>(beam.rayCount)});
            }
            turns.emplace_back(interface, waiting.size());
        }
    };
    // While the threads read, a turn changes only its own interface and beams, which the threads have read, and makes
    // no beam: the first turn that would make one waits for the end of the reading.
    pool.ForSharesInOrder(
        collectedBeams.size(), pool.SharesForReading(collectedBeams.size()),
        [&](std::size_t first, std::size_t end, std::size_t) {
            // The interface whose waiting beams hold the first position: the last that begins at or before it.
            auto holder =
                static_cast<std::size_t>(std::ranges::upper_bound(firstWaiting, first) - firstWaiting.begin()) - 1;
            for (std::size_t position = first; position < end; ++position) {
                while (firstWaiting[holder + 1] <= position)
                    ++holder;
                const Interface& interface = *interfaces[holder];
                const int id = interface.beamIds[interface.m_beamsSent + (position - firstWaiting[holder])];
                if (BeamQUICK* beam = GETBEAM(id)) {
                    collectedBeams[position] = {beam, beam->volume, beam->GetRaysCount(), beam->GetTestRaysCount() > 0,
                                                beam->interfaceTransmitted};
                } else {
                    collectedBeams[position] = {};
                }
            }
        },
        [&](std::size_t readEnd) { takeTurns(readEnd, true); });
    takeTurns(collectedBeams.size(), false);
    sendWaiting();
    return moved;
}
