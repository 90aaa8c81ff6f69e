#pragma once

class Medium;

/// What a medium is like at one wavelength. The defaults are those of vacuum.
struct MediumValues {
    double permittivity = 1.0; ///< The magnitude of the complex relative permittivity.
    double lossDBPerM = 0.0;   ///< What a wave loses in one metre of the medium.
};

/// Remembers the last answer, because all rays of a source ask the same question and it costs two powers.
class MediumMemo {
public:
    /// Null is vacuum.
    const MediumValues& At(const Medium* medium, double wavelength) {
        if (medium != m_medium || wavelength != m_wavelength)
            Evaluate(medium, wavelength);
        return m_values;
    }

private:
    void Evaluate(const Medium* medium, double wavelength);

    const Medium* m_medium = nullptr;
    double m_wavelength = 0.0;
    MediumValues m_values;
};

/// What continuing the rays of a beam asks of media: the interface's own, and those of the two sides. Each thread that
/// continues beams needs memos of its own.
struct MediumMemos {
    MediumMemo own;
    MediumMemo nearSide;
    MediumMemo farSide;
};
