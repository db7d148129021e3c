#pragma once
// The chart editor; for now the statics that notes and charts read.
#include "core/Array.h"
#include "core/Reflect.h"

class ChartingState : public Object {
    REFLECT_CLASS_DECL(ChartingState)
public:
    // Built-in note types; a chart row may store an index into this list.
    static Array<std::string> noteTypeList;
    static int GRID_SIZE;
};
