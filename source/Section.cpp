/*
 * Builds a section of four beats unless told otherwise, writes a trace line for each one made, and
 * registers its members for use by name.
 */
#include "Section.h"

#include "core/Trace.h"

int Section::COPYCAT = 0;

Section::Section(double sectionBeats) : sectionBeats(sectionBeats) { TRACE("test created section: ", sectionBeats); }

REFLECT_CLASS(Section, Object, "Section") {
    c.field("sectionNotes", &Section::sectionNotes);
    c.field("sectionBeats", &Section::sectionBeats);
    c.field("gfSection", &Section::gfSection);
    c.field("typeOfSection", &Section::typeOfSection);
    c.field("mustHitSection", &Section::mustHitSection);
    c.staticField("COPYCAT", &Section::COPYCAT);
    c.ctor<double>({4});
}
