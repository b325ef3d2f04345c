/*
 * Tests a list that owns its objects and lists of name and value pairs, sorted and unsorted.
 * Ownership is observed through a log that each traced object writes to when it is destroyed, and
 * notifications through a counter.
 */
#include "foundation/collections/object_list.h"
#include "foundation/collections/value_list.h"
#include "support/raises.h"

namespace tazmir {
namespace {

using Items = std::vector<TStrValueItem>;

Items ItemsOf(const TStrValueStringList& list) { return {list.begin(), list.end()}; }

// Notes its name when it is destroyed.
class TTraced {
 public:
  TTraced(char name, std::string& log) : name_(name), log_(log) {}
  ~TTraced() { log_ += name_; }

 private:
  char name_;
  std::string& log_;
};

TEST(ObjectList, DestroysWhatItDoesNotHandBack) {
  std::string log;
  std::unique_ptr<TTraced> extracted;
  {
    TCRObjectList<TTraced> list;
    for (const char name : {'a', 'b', 'c', 'd', 'e', 'f'}) list.Emplace(name, log);
    extracted = list.Extract(list[0]);
    list.Remove(list[0]);
    list.Put(0, nullptr);
    // The list is now empty, e, d, f. Its destructor goes from the back, which adds "fde" to the
    // log; a is missing there because the caller still holds it.
    list.Exchange(1, 2);
    EXPECT_EQ(log, "bc");
    EXPECT_EQ(list.Extract(extracted.get()), nullptr);
    EXPECT_RAISES(list.Delete(4), EListError, "List index (4) out of bounds");
  }
  EXPECT_EQ(log, "bcfde");
}

TEST(ValueList, UnsortedKeepsOrderAndFindsTheFirst) {
  TStrValueStringList list;
  list.AddStrings(std::vector<std::string>{"x=1", "b", "X==2"});
  list.SetValue("a", "3");
  list.SetValue("X", "4");
  // The first '=' splits, so "X==2" has the value "=2", and "b" without one yields an empty pair.
  // Names ignore case, so setting X changed the earlier x.
  EXPECT_EQ(ItemsOf(list), (Items{{"x", "4"}, {"", ""}, {"X", "=2"}, {"a", "3"}}));
  list.Remove("X");
  list.Remove("absent");
  EXPECT_EQ(list.GetValue("x"), "=2");
  EXPECT_EQ(list.GetValue("absent"), "");
  EXPECT_THROW((void)list.GetKey(3), EListError);
}

TEST(ValueList, SortedStaysInOrderAndRefusesDuplicates) {
  TIntValueStringList list;
  for (const char* key : {"_", "d", "A"}) list.Add(key, *key);
  list.Sort();
  EXPECT_EQ(list.Add("b", 7), 1);
  // Names compare in upper case: '_' comes after 'D' but before 'd', so the order is A, b, d, _.
  EXPECT_EQ(list.IndexOf("_"), 3);
  EXPECT_EQ(list.TryGetValue("B"), 7);
  EXPECT_EQ(list.TryGetValue("c"), std::nullopt);
  EXPECT_RAISES(list.Add("a", 5), Exception, "String \"a\" is already in the list");
  EXPECT_EQ(list.GetCount(), 4);
}

TEST(ValueList, AnUpdateNotifiesOnceEvenWhenItFails) {
  struct TPicky : TStrValueStringList {
    void CheckItem(std::string_view name, std::string_view) override {
      if (name == "bad") throw Exception("refused");
    }
  } list;
  int changes = 0;
  list.OnChange = [&](TStrValueStringList&) { ++changes; };

  list.BeginUpdate();
  list.AddStrings(std::vector<std::string>{"a=1", "b=2"});
  EXPECT_EQ(changes, 0);
  list.EndUpdate();
  EXPECT_EQ(changes, 1);

  TStrValueStringList source;
  source.AddStrings(std::vector<std::string>{"c=3", "bad=4"});
  EXPECT_RAISES(list.Assign(source), Exception, "refused");
  // Assign had cleared the list and added c before it was refused, and still notifies once. The
  // next change notifies again, so the failed update left no open count behind.
  EXPECT_EQ(changes, 2);
  list.SetValue("c", "5");
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(ItemsOf(list), (Items{{"c", "5"}}));
}

// Clearing the target first would lose the item, and appending while reading up to a moving end
// would not stop.
TEST(ValueList, MayBeItsOwnSource) {
  TStrValueStringList list;
  list.Add("a", "1");
  list.Assign(list);
  list.AddStrings(list);
  EXPECT_EQ(ItemsOf(list), (Items{{"a", "1"}, {"a", "1"}}));
}

}  // namespace
}  // namespace tazmir
