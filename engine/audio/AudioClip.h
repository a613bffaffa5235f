#pragma once
// A sound as content names it: a file under content/ and its length in seconds.

#include "engine/assets/TypeRegistry.h"

namespace oc {

class AudioClip : public DataAsset {
    OC_ASSET(AudioClip)
public:
    std::string file;
    float length = 0;  // seconds
    static void DeclareFields(Fields<AudioClip>& f) {
        f.Add("file", &AudioClip::file);
        f.Add("length", &AudioClip::length);
    }
};

}  // namespace oc
