#pragma once

#include "engine/objects/Component.h"

#include <map>

class CoordQUICK;

/// A material after ITU-R P.2040: the real relative permittivity is a f^b and the conductivity c f^d in S/m, with f in
/// GHz. A new medium is vacuum. The coefficients are not saved; walls name their medium instead.
class Medium : public Component {
public:
    explicit Medium(const char* mediumName = nullptr);

    bool SetRelPtPbCond(double a, double b, double relativePermeability, double c, double d);
    /// `absPermittivity` is the magnitude of the complex relative permittivity. The frequency must be positive.
    bool GetRelPtPbCond_fromFreq(double frequencyGHz, double& absPermittivity, double& relativePermeability,
                                 double& conductivity) const;
    /// How much a wave loses per metre of the medium: little in a dielectric, nearly everything within microns in a
    /// metal (its skin effect). The loss depends on the permittivity only; the permeability is not counted. The
    /// frequency must be positive.
    double AttenuationDBPerM(double frequencyGHz) const;

    /// Counts only while fixedIndex is set.
    bool SetRefractiveIndex(double index);
    /// Unless it is fixed, the index at 1 GHz, whatever the caller's frequency.
    double GetRefractiveIndex() const;
    double GetRefractiveIndex(const CoordQUICK&) const { return GetRefractiveIndex(); }

    bool SetTransRef(double frequency, double transmission, double reflection);
    /// The values of the nearest frequency, the higher on a tie. False while there are none.
    bool GetTransRef(double frequency, double& transmission, double& reflection) const;
    /// No table of attenuation by frequency is kept: AttenuationDBPerM derives it from the coefficients.
    bool SetAtten(double, double) { return true; }
    bool GetAtten(double, double&) const { return true; }

    /// These two also make the index follow the coefficients.
    bool Initialize() override;
    bool Empty() override;
    bool FromXml(CElement* element) override;
    bool ToXml(CElement* element, bool compact) override;
    using Component::SetActions;
    bool SetActions() { return true; }
    Action* ReceiveAction(const std::string&, eActionSource, int) override { return nullptr; }

    double refractiveIndex = 1.0;
    bool nameGiven = false;
    bool fixedIndex = true;
    double permittivityA = 1.0;
    double permittivityB = 0.0;
    double permeability = 1.0;
    double conductivityC = 0.0;
    double conductivityD = 0.0;
    std::map<double, double> reflectionByFreq;
    std::map<double, double> transmissionByFreq;

private:
    /// eps' - j eps'' at a frequency in GHz, with the conductivity in S/m that gives eps''.
    struct Permittivity {
        double real;
        double imaginary;
        double conductivity;
    };
    Permittivity PermittivityAt(double frequencyGHz) const;

    bool DeriveIndex();
    bool LoadAsParameters(std::string_view type);
};
