/*
 * Checks two containers: a collection of values that can be set from comma-separated text, and a
 * list that owns polymorphic objects. The collection calls its change handler before it changes,
 * so the handler sees the old items and can prevent the change by throwing. The list admits only
 * objects of its item class and copies by cloning.
 */
#include <gtest/gtest.h>

#include "runtime/number_text.h"
#include "security/base/collection.h"
#include "security/base/error.h"
#include "security/base/persistent.h"
#include "support/raises.h"

namespace tazmir {
namespace {

// The collection turns items into text and back through these two methods; StrToInt raises
// EConvertError for text that is no number.
struct Number {
  [[nodiscard]] std::string GetAsText() const { return std::to_string(value); }
  void SetAsText(std::string_view text) { value = StrToInt(text); }

  int value = 0;
};

TEST(Collection, OwnerHearsOfEachChangeBeforehand) {
  TVxCollection<Number> numbers;
  std::vector<std::string> seen;
  numbers.SetOnChange([&] { seen.push_back(numbers.GetCommaText()); });
  // Blanks around an entry are dropped and empty entries skipped, which leaves 1,2,3. Setting that
  // same text again is no change, so the handler stays silent.
  numbers.SetCommaText(" 1, 2 ,,3");
  numbers.SetCommaText("1,2,3");
  numbers.Delete(0);
  numbers.SetItem(1, {4});
  // The handler does not go along with a copy, so the Add below is not recorded. Assigning the
  // copy back keeps the handler of numbers, which therefore still hears of Clear.
  TVxCollection<Number> copy = numbers;
  copy.Add({5});
  numbers = copy;
  numbers.Clear();
  EXPECT_EQ(seen, (std::vector<std::string>{"", "1,2,3", "2,3", "2,4", "2,4,5"}));
}

TEST(Collection, RefusedOrMalformedChangeLeavesTheItems) {
  TVxCollection<Number> numbers;
  numbers.SetCommaText("1,2");
  // The whole text has to be parsed before an item is replaced, or the 3 would already be in place
  // when x fails.
  EXPECT_THROW(numbers.SetCommaText("3,x"), EConvertError);
  EXPECT_THROW(numbers.Delete(2), EListError);
  // From here on the handler vetoes each change by throwing, and the items must stay as they were.
  numbers.SetOnChange([] { throw EAbort(); });
  EXPECT_THROW(numbers.SetCommaText("3"), EAbort);
  EXPECT_THROW(numbers.Add({3}), EAbort);
  EXPECT_EQ(numbers.GetCommaText(), "1,2");
}

struct Fruit : TVxPersistent {
  explicit Fruit(int weight = 0) : weight(weight) {}
  std::unique_ptr<TVxPersistent> Clone() const override { return std::make_unique<Fruit>(weight); }
  // Always refuses, which lets a test see the error text with the actual classes of both objects.
  void Assign(const TVxPersistent& source) override { AssignError(&source); }

  int weight;
};

struct Apple : Fruit {};

TEST(PersistentList, TakesOnlyItsClass) {
  TVxPersistentObjectList<Apple> apples;
  apples.Add(std::make_unique<Apple>());
  EXPECT_RAISES(apples.SetItem(0, std::make_unique<Fruit>()), EVxError,
                "Invalid object class: Apple expected instead of Fruit");
  EXPECT_RAISES(apples.Add(nullptr), EVxError, "Invalid input arguments");
  // With one item in the list, position 2 lies beyond its end.
  EXPECT_THROW(apples.Insert(2, std::make_unique<Apple>()), EListError);
  EXPECT_EQ(apples.GetCount(), 1U);
  EXPECT_RAISES(apples.GetItem(0).Assign(Fruit()), EVxError, "Cannot assign a Fruit to a Apple");
}

TEST(PersistentList, AssignClonesTheItems) {
  TVxPersistentObjectList<Fruit> source;
  source.Add(std::make_unique<Fruit>(2));
  source.Insert(0, std::make_unique<Fruit>(1));
  // Assigning a list to itself must not clear the items before they are cloned.
  source.Assign(source);

  TVxPersistentObjectList<Fruit> copy;
  copy.Add(std::make_unique<Apple>());
  copy.Assign(source);
  // Remove looks for the object itself and not for an equal one, so the source's item is not found
  // among the clones. For its own item it returns the index the item had, and the Apple added
  // earlier is already gone.
  EXPECT_EQ(copy.Remove(&source.GetItem(0)), std::nullopt);
  EXPECT_EQ(copy.Remove(&copy.GetItem(0)), 0U);
  ASSERT_EQ(copy.GetCount(), 1U);
  EXPECT_EQ(copy.GetItem(0).weight, 2);
}

}  // namespace
}  // namespace tazmir
