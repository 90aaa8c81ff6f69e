#pragma once

// The plan keeps lengths in metres. Panels and dialogs show them in metres or feet, or as a percentage of the
// ceiling height. Converted lengths are rounded to three decimals, which is all that the input boxes hold.

double MetresToDisplayLength(double metres, bool feet);
double DisplayLengthToMetres(double shown, bool feet);

/// A ceiling of no height makes every percentage 100.
double HeightToDisplay(double metres, bool percent, double ceilingM, bool feet);
double HeightToMetres(double shown, bool percent, double ceilingM, bool feet);

/// Whether a ceiling is too low for anything to be a share of it.
bool IsZeroCeiling(double ceilingM);

/// A plan coordinate as the status bar shows it: whole metres, or the whole feet in those metres.
int CoordinateToDisplay(int millimetres, bool feet);
