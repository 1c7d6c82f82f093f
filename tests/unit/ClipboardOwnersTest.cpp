// A clipboard another program's text has left is told from one that never
// held any, whatever came between.
#include <gtest/gtest.h>

#include <vector>

#include "ClipboardOwners.h"

namespace zumivo {
namespace {

using Holder = ClipboardOwners::Holder;

// One history of clipboard holders, oldest first, and the answer expected after its last change.
struct Case {
  const char* name;
  std::vector<Holder> changes;
  bool withdrawn;
};

TEST(ClipboardOwnersTest, OthersTextWithdrawn) {
  // Only a history whose last holder before the closing Nobody is Other expects true: Other,
  // Nobody, Nobody still does, while Other, Us, Nobody does not.
  const Case cases[] = {
      {"nothing happened", {}, false},
      {"empty from the start", {Holder::Nobody}, false},
      {"another program holds it", {Holder::Other}, false},
      {"another program's text left", {Holder::Other, Holder::Nobody}, true},
      {"the same change told twice", {Holder::Other, Holder::Nobody, Holder::Nobody}, true},
      {"a new owner came after", {Holder::Other, Holder::Nobody, Holder::Other}, false},
      {"our own copy left", {Holder::Us, Holder::Nobody}, false},
      {"our copy replaced theirs, then left", {Holder::Other, Holder::Us, Holder::Nobody}, false},
      {"we copied after theirs left", {Holder::Other, Holder::Nobody, Holder::Us}, false},
  };
  for (const Case& c : cases) {
    // A new object for each row, because the answer depends on earlier changes and a holder left
    // from the previous row would count as part of this history.
    ClipboardOwners owners;
    for (const Holder holder : c.changes) owners.Changed(holder);
    // Asked once, after the whole history, so answers along the way go unchecked; the name tells
    // which row failed.
    EXPECT_EQ(owners.OthersTextWithdrawn(), c.withdrawn) << c.name;
  }
}

}  // namespace
}  // namespace zumivo
