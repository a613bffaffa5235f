#pragma once
// One paid ad impression, as the revenue report sends it.

#include <string>

struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0;  // US dollars
    std::string AdFormat;  // never filled by the mediation controller
};
