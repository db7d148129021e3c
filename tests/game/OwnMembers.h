#pragma once
// Checks a class's own by-name members in their declared order: a name listed
// in `arity` is a method with that many parameters, any other is a field.
#include "core/ClassInfo.h"
#include "core/Dynamic.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace gametest {

// Returns how many of the names are fields. `plainFields`: a field must be a
// plain field (not a property with accessors).
inline int checkOwnMembers(const ClassInfo& cls, Dynamic obj, const std::vector<std::string>& names,
                           const std::map<std::string, int>& arity, bool plainFields) {
    EXPECT_EQ(cls.ownMemberNames(), names);
    int fields = 0;
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        const Member* m = cls.findMember(n);
        if (!m) {
            ADD_FAILURE() << "no member " << n;
            continue;
        }
        EXPECT_EQ(m->owner, &cls);
        auto it = arity.find(n);
        if (it == arity.end()) {
            if (plainFields) EXPECT_EQ(m->kind, Member::Kind::Field);
            else EXPECT_NE(m->kind, Member::Kind::Method);
            ++fields;
        } else {
            EXPECT_EQ(m->kind, Member::Kind::Method);
            EXPECT_EQ(m->arity, it->second);
            EXPECT_TRUE(obj.get(n).isFunction());
        }
    }
    return fields;
}

}  // namespace gametest
