#pragma once
// Typed form of one chart section. Charts themselves are read as untyped
// records (see Song); this class exists for code and scripts that want it.
#include "core/Reflect.h"

class Section : public Object {
    REFLECT_CLASS_DECL(Section)
public:
    explicit Section(double sectionBeats = 4);

    DynArray sectionNotes = newDynArray();
    double sectionBeats = 4;
    bool gfSection = false;
    int typeOfSection = 0;
    bool mustHitSection = true;

    static int COPYCAT;
};
