#pragma once

// Building the children of a network element: the one that stands for a whole wireless network in a building or an
// outdoor area.

class OpticElement;

/// Applies the propagation preset, hands the element's models to its walls, makes the enclosure, and sets the frequency
/// from the channel.
void BuildNetwork(OpticElement& network);

/// Makes only the enclosure: floor, ceiling and outer limit. These follow from the parameters and are not saved.
void RestoreNetworkEnclosure(OpticElement& network);
