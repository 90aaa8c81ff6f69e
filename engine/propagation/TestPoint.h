#pragma once

#include "engine/base/Lockable.h"
#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Vec3.h"
#include "engine/propagation/LiveList.h"
#include "engine/propagation/Ray.h"
#include "engine/propagation/RayPlot.h"
#include "engine/propagation/StrongestRay.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class FirstSegments;

/// A place where the received power is wanted. It catches the rays that pass within PN_RXSIZ of its centre, and the
/// strongest of them is the prediction.
///
/// The caught rays belong to their beams: once those are deleted, only ClearRays may touch them.
class TestPoint : public Component, public Lockable {
public:
    /// With room for this many children besides its centre, for a maker that knows how many it is about to add:
    /// the list of children then takes its room once, rather than for the centre and again for the rest.
    explicit TestPoint(std::size_t expectedChildren = 0);
    TestPoint(const TestPoint&) = delete;

    /// Every test point, oldest first.
    static const std::vector<TestPoint*>& testPointList() { return LiveList<TestPoint>::Items(); }

    /// Whether a point with this centre and radius catches a ray: it heads towards the centre, passes within the
    /// radius, and ends less than the radius short of it. Nothing is asked about walls in between. When it catches
    /// the ray, `squaredDistance` (if given) gets the square of the distance from the origin to the centre, to the bit
    /// as the origin's own `diff` squares it.
    static bool Catches(const VectorQUICK& origin, const VectorQUICK& direction, double length, const Vec3& centre,
                        double radius, double* squaredDistance = nullptr) {
        const Vec3 toCentre = centre - origin;
        const Vec3 offLine = Cross(direction, toCentre);
        const double reach = radius + length;
        const double squared = Dot(toCentre, toCentre);
        if (!(Dot(offLine, offLine) < radius * radius && Dot(direction, toCentre) > 0 && radius > 0 &&
              squared < reach * reach))
            return false;
        if (squaredDistance)
            *squaredDistance = squared;
        return true;
    }

    /// Takes the centre from the placement and reads the parameters, after any of them has changed.
    bool checkParams() override;
    /// Also notes the placements hold, if any, in which the centre was placed by the layout built just then.
    bool ApplyTransformation(bool flag) override;
    /// What checkParams reads but the centre, for a maker that places the point right after: the walk that places
    /// its children carries the centre from the same origin by the same matrix, so taking it here as well was done
    /// twice. Leaves the next checkParams to read everything again.
    void ReadParameters();
    /// In the scene's frame.
    Coordinates& GetCentre();
    /// Whether checkParams now reads nothing but the point's own values and writes nothing but the point: its
    /// parameters are read already, or the placing of the calling thread's hold left the centre as taking it would.
    bool ReadsOnlyItself() const { return paramsUpToDate || CentreCarried(); }
    double GetRayCatchSize();

    /// Takes no lock; threads that catch in parallel hold the test point's own.
    bool AddRay(Ray* ray) {
        caughtRays.push_back(ray);
        return true;
    }
    bool ClearRays();
    const std::vector<Ray*>& GetCaughtRays() const { return caughtRays; }
    /// Marks the caught rays, and the segments that led to them, as successful.
    bool tracebackRaySuccess();
    /// The strongest power in dBW, receiver gain included, of the caught rays that reach past the centre. False,
    /// leaving the argument alone, when there is none.
    bool GetMaxPowerdB(double& powerDbw);
    /// Compares rays the way GetMaxPowerdB does.
    StrongestRay StartComparing() const { return {Centre(), gainRx}; }
    double GetFieldValue(const Coordinates*, double) const { return 0; }

    bool FromXml(CElement* element) override;
    using Component::ToXml;
    bool ToXml(CElement* element) { return ToXml(element, false); }
    /// Has the next checkParams read everything again.
    bool QuickSetToChildren(bool flag) override;
    /// The parameters and children stay.
    bool Empty() override { return true; }
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool Print() override { return true; }

    // Drawing: a marker, and plots of the impulse response and the directions of arrival. Their ranges only widen.
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    bool ToIRRenderData(ObjectRenderData* record);
    bool ToIRRenderOutline(ObjectRenderData* record);
    bool ToDOARenderData(ObjectRenderData* record);
    bool ToDOARenderOutline(ObjectRenderData* record);
    bool ToIRRenderData(ObjectRenderList* records) { return ToIRRenderData(NewRecord(records)); }
    bool ToIRRenderOutline(ObjectRenderList* records) { return ToIRRenderOutline(NewRecord(records)); }
    bool ToDOARenderData(ObjectRenderList* records) { return ToDOARenderData(NewRecord(records)); }
    bool ToDOARenderOutline(ObjectRenderList* records) { return ToDOARenderOutline(NewRecord(records)); }

    // Comma-separated results

    /// The header and a line for each caught ray. On failure `exportFailedMessage` on the standard output.
    [[nodiscard]] bool Export(const std::string& fileName);
    static bool writeLineHeader(std::ostream& out);
    bool writeLine(std::ostream& out, Ray* ray);
    /// The line of the strongest caught ray, whether or not it reaches past the centre.
    bool writeMaxLine(std::ostream& out);
    static bool writeSumHeader(std::ostream& out);
    /// The sum over the strongest ray of each beam. False, writing nothing, without caught rays.
    bool writeSumRayPowerLine(std::ostream& out);
    static const char* const exportFailedMessage;
    static std::string_view LineHeaderText();
    static std::string_view SumHeaderText();

    // The same for many test points at once. Reading a ray's power first takes the optics from its volume into the
    // ray; once FetchRayVolumes or FirstSegments has done that for the caught rays, these only read, so that several
    // threads may write test points that caught the same rays. Valid until the next run.
    void FetchRayVolumes();
    /// Export without the message, and with the strongest ray's line and the summed line appended to the texts given.
    /// The caught rays' first segments come from `firsts` where it is given.
    [[nodiscard]] bool ExportFetched(const std::string& fileName, std::string* strongest, std::string* summed,
                                     const FirstSegments* firsts = nullptr) const;
    /// Only the strongest ray's line and the summed line, appended as ExportFetched appends them.
    void AppendFetchedSummary(std::string* strongest, std::string* summed,
                              const FirstSegments* firsts = nullptr) const {
        AppendResults(nullptr, strongest, summed, firsts);
    }

    /// Where the scene element placed the test point.
    CoordQUICK startPoint{3};

private:
    static ObjectRenderData* NewRecord(ObjectRenderList* records);
    void PlaceCentre();
    /// Whether the placing of the calling thread's hold carried the origin to the centre already.
    bool CentreCarried() const;
    /// As of the last checkParams or transformation.
    CoordQUICK Centre() const { return CoordQUICK(centrePoint); }
    double PowerAtCentreDb(Ray& ray, double offsetDb) const;
    /// The per-ray lines, the strongest ray's line and the summed line, each where a text is given, in one pass over
    /// the caught rays; nothing without them.
    void AppendResults(std::string* rays, std::string* strongest, std::string* summed,
                       const FirstSegments* firsts = nullptr) const;
    void AppendLine(std::string& text, const Ray& ray, const CoordQUICK& centre, double plainPowerDb,
                    const FirstSegments* firsts) const;
    void AppendSumLine(std::string& text, std::vector<std::pair<int, double>>& wattsByBeam,
                       const CoordQUICK& centre) const;
    std::vector<PlotSample> ImpulseResponse();
    std::vector<PlotSample> ArrivalDirections();

    Coordinates centrePoint; ///< A child, so that it follows the scene's transformations.
    /// The placements hold in which placing the point carried its centre to where its layout, built in that hold, puts
    /// it; 0 for none.
    unsigned long m_centrePlacedInHold = 0;
    std::vector<Ray*> caughtRays;
    double rayCatchSize = 1;
    double rxTargetPower = 0;
    double gainRx = 0;
    RayPlot m_impulsePlot;
    RayPlot m_arrivalPlot;
    LiveList<TestPoint>::Entry m_listed{this};
};
