#pragma once

#include "engine/geometry/VectorQUICK.h"
#include "engine/objects/SharedValues.h"
#include "engine/structures/Structure.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>

class Interface;
class OpticElement;
class Volume;

/// The parameters of a structure that its pieces inherit.
namespace inherited {
inline constexpr eParamName powerLimits[] = {PN_TRCMIN, PN_SCLL};
inline constexpr eParamName appearance[] = {PN_SHOW, PN_WHOWAS, PN_COLOR, PN_BRGHT};
inline constexpr eParamName surfaceModels[] = {PN_BARREFMDL, PN_BARREFSPAR, PN_BARREFALPAR, PN_BARTRNMDL,
                                               PN_BARLOSMDL, PN_MED,        PN_BARDIFMDL,   PN_BARDIFANGDEP,
                                               PN_BARDIFEXP, PN_RAYGAP,     PN_DIFFANG};
inline constexpr eParamName thinLoss[] = {PN_THICKNESS};
inline constexpr eParamName pathLoss[] = {PN_VOLPROPMDL, PN_VOLPROPEXP};
} // namespace inherited

/// The steps that every build of a structure takes: the interfaces and volumes it makes join the owner's lists and
/// children, and the structure remembers them so that it can remove them again.
class StructureBuilder {
public:
    /// Metres, for a base, a height, a thickness or a side that the structure does not give.
    static constexpr double defaultLength = 0.1;

protected:
    StructureBuilder(Structure& structure, OpticElement& owner) : m_structure(structure), m_owner(owner) {}

    /// A box with vertical sides. It reaches half its width beyond each end of its length.
    struct Block {
        VectorQUICK centre;
        VectorQUICK along;
        double length;
        double width;
        double height;
    };

    /// Where a block of wall stands: its foot above the points, its height above the foot and its thickness.
    struct Rise {
        double base;
        double height;
        double thickness;
    };

    /// Sets the value on a piece, which offers it in the quick editor.
    template <class T>
    static void Set(Component& piece, eParamName name, T value) {
        piece.SetQuickParameterValue(name, value, PU_NON, PM_ONE);
    }

    /// Has the piece read the value from the owner's shared values: what Set would store, without a copy of its own.
    template <class T>
    void Share(Component& piece, eParamName name, T value) const;
    /// Shares them in their order, in one step where the piece has none of their names.
    void Share(Component& piece, std::initializer_list<SharedValues::Value> values) const;

    /// The switches and the render detail.
    void ReadCommonSettings();
    /// The medium that the structure's settings give, read when a piece first needs it: a thin wall's faces take it
    /// from the settings themselves, so a building's thousands of thin walls never copy it.
    const std::string& Medium();
    double Length(eParamName name, double fallback = defaultLength) const;
    void Pass(std::span<const eParamName> names, Component& target) const;

    /// A volume and the three interfaces about it, numbered. Rays meet only the band of the sides; the top and the
    /// bottom are the outlines between which it runs. Nothing for two points that differ only in height.
    void BuildThickSegment(const CoordQUICK& from, const CoordQUICK& to, std::size_t number, const Rise& rise);

    /// One horizontal face at the level: a square of PN_SIZ when the structure gives one, else the rectangle of its
    /// bounds. The face also takes the structure's values of `losses`.
    void BuildThinSlab(double level, std::span<const eParamName> losses);
    /// The band between the two faces of a slab, which keeps rays inside its thickness.
    void BuildSlabGuide(Interface& near, Interface& far, double thickness, Volume& block);

    /// Whether the structure gives all four bounds of a rectangle.
    bool HasRectangle() const;
    /// Makes the face the rectangle of the bounds, at the level.
    void SetRectangle(Interface& face, double level) const;

    /// A volume of the structure's medium, joined to the owner.
    Volume& NewBlock(const std::string& name, const Block& block);
    /// An interface of the owner with the structure's render detail and surface models, with room for as many more
    /// inherited names as the caller gives it.
    Interface& NewFace(const char* name, eParamValue type, std::size_t alsoInherited = 0);
    /// The first part of NewFace: the interface, named and listed among the structure's pieces, with room for as many
    /// inherited names, which reads nothing yet.
    Interface& StartFace(const char* name, std::size_t inherited);
    /// The rest: the type, the render detail and the surface models.
    void TypeFace(Interface& face, eParamValue type) const;
    /// How many names NewFace has the face inherit itself.
    static constexpr std::size_t newFaceInherited = 2 + std::size(inherited::surfaceModels);
    /// Shapes the face and attaches it to the block, when there is one, and to the default volume.
    void FinishFace(Interface& face, Volume* block);

    Structure& m_structure;
    OpticElement& m_owner;
    bool m_horizontal = false; ///< The structure draws horizontal pieces itself.
    eParamValue m_renderDetail = PV_DETAIL_MEDIUM;

private:
    Interface& BuildFootprint(const char* name, const CoordQUICK& from, const CoordQUICK& to, double level,
                              double thickness, Volume& block);

    std::optional<std::string> m_medium; ///< Unread until Medium() first asks for it.
};
