#pragma once
// One paid ad impression, as the revenue report sends it. The texts are views of the ad's
// description, read while the report is sent.

#include <string_view>

struct ImpressionData {
    std::string_view CountryCode;
    std::string_view NetworkName;
    std::string_view AdUnitIdentifier;
    std::string_view Placement;
    double Revenue = 0;  // US dollars
    std::string_view AdFormat;  // never filled by the mediation controller
};
