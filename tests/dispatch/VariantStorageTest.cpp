/*
 * Checks the Variant value type and SafeArray: the type code each constructor reports,
 * copy-on-write arrays, typed element conversion and bounds, ReDim with and without preserve,
 * object lifetime around terminate, assignment order, release of deep nesting, in-place string
 * appends and by-reference writes. Probe and Watch are dispatch objects whose terminate hooks
 * record, or react to, the moment their last reference goes.
 */
#include <gtest/gtest.h>

#include "VariantMatchers.h"
#include "dispatch/DispatchClass.h"
#include "dispatch/SafeArray.h"

namespace tarvix {
namespace {

// Counts its instances and the terminate calls.
class Probe final : public DispatchClass<Probe> {
 public:
  // Shared by every test in the file and never reset, so each test must leave it back at zero.
  static inline int alive = 0;
  static inline int terminated = 0;
  static inline Variant* resurrectInto = nullptr;
  static const MemberTable<Probe>& table() {
    static const auto t = MemberTable<Probe>(u"Probe");
    return t;
  }
  Probe() { ++alive; }
  ~Probe() override { --alive; }

 protected:
  void terminate() override {
    ++terminated;
    // Storing this back into a Variant from terminate takes a new reference, which keeps the
    // object alive past its release.
    if (resurrectInto) *resurrectInto = Variant(this);
  }
};

TEST(VariantStorage, ReportsExactTypeCodes) {
  EXPECT_EQ(Variant().vartype(), 0);
  EXPECT_EQ(Variant::null().vartype(), 1);
  EXPECT_EQ(I(1).vartype(), 2);
  EXPECT_EQ(L(1).vartype(), 3);
  EXPECT_EQ(F(1).vartype(), 4);
  EXPECT_EQ(D(1).vartype(), 5);
  EXPECT_EQ(Cur(1).vartype(), 6);
  EXPECT_EQ(Variant::date(1).vartype(), 7);
  EXPECT_EQ(S("x").vartype(), 8);
  EXPECT_EQ(Variant::nothing().vartype(), 9);
  EXPECT_EQ(Variant::missing().vartype(), 10);
  EXPECT_EQ(Bool(true).vartype(), 11);
  EXPECT_EQ(B(1).vartype(), 17);
  EXPECT_EQ(makeArray({}).vartype(), 8204);
  // Array codes add 8192 to the element code: 8195 is 8192 plus the Long code 3 shown above.
  EXPECT_EQ(Variant(new SafeArray(VarType::Long, {{0, 3}})).vartype(), 8195);
  // True is stored as -1, with all bits set, not as 1.
  EXPECT_EQ(Bool(true).rawInteger(), -1);
}

TEST(VariantStorage, ArraysCopyOnWriteSoAssignmentCopiesByValue) {
  Variant a = makeArray({L(1), L(2)});
  Variant b = a;
  EXPECT_EQ(&a.rawArray(), &b.rawArray());  // shared until written
  const std::int32_t index[] = {0};
  b.mutableArray().set(index, L(99));
  EXPECT_TRUE(same(a.rawArray().at(index), L(1)));
  EXPECT_TRUE(same(b.rawArray().at(index), L(99)));
  // A sole owner writes in place.
  const SafeArray* before = &b.rawArray();
  b.mutableArray().set(index, L(5));
  EXPECT_EQ(&b.rawArray(), before);
}

TEST(VariantStorage, TypedArraysConvertWhatIsStoredAndCheckBounds) {
  // Each bound pair is lower bound then count: {-1, 3} gives indexes -1 to 1, and {1, 2} gives 1
  // to 2.
  Variant v(new SafeArray(VarType::Integer, {{1, 2}, {-1, 3}}));
  SafeArray& a = v.mutableArray();
  EXPECT_EQ(a.rank(), 2);
  EXPECT_EQ(a.lbound(2), -1);
  EXPECT_EQ(a.ubound(2), 1);
  EXPECT_TRUE(same(a.at(std::vector<std::int32_t>{2, 1}), I(0)));
  a.set(std::vector<std::int32_t>{2, 1}, D(2.5));
  // The double is converted to the array's Integer type on storing, so 2.5 reads back as 2.
  EXPECT_TRUE(same(a.at(std::vector<std::int32_t>{2, 1}), I(2)));
  // {1, 0} is within bounds, so error 13 comes from "x" failing to convert, not from the index.
  EXPECT_EQ(errorOf([&] { a.set(std::vector<std::int32_t>{1, 0}, S("x")); }), 13);
  EXPECT_EQ(errorOf([&] { (void)a.at(std::vector<std::int32_t>{3, 0}); }), 9);
  EXPECT_EQ(errorOf([&] { (void)a.at(std::vector<std::int32_t>{1}); }), 9);
  EXPECT_EQ(errorOf([&] { (void)a.ubound(3); }), 9);
}

TEST(VariantStorage, RedimPreserveKeepsElementsAndOnlyGrowsTheLastDimension) {
  SafeArray a(VarType::Variant, {{0, 2}, {0, 2}});
  a.set(std::vector<std::int32_t>{0, 1}, S("a"));
  a.set(std::vector<std::int32_t>{1, 1}, S("b"));
  a.redim({{0, 2}, {0, 4}}, true);
  EXPECT_TRUE(same(a.at(std::vector<std::int32_t>{0, 1}), S("a")));
  EXPECT_TRUE(same(a.at(std::vector<std::int32_t>{1, 1}), S("b")));
  EXPECT_TRUE(same(a.at(std::vector<std::int32_t>{1, 3}), Variant()));
  a.redim({{0, 2}, {0, 1}}, true);
  EXPECT_EQ(errorOf([&] { (void)a.at(std::vector<std::int32_t>{1, 1}); }), 9);
  // Preserve lets only the last dimension change, so raising the first count from 2 to 3 fails.
  EXPECT_EQ(errorOf([&] { a.redim({{0, 3}, {0, 1}}, true); }), 9);
  a.redim({{0, 3}}, false);
  EXPECT_EQ(a.size(), 3u);
  // 2^20 times 2^20 is 2^40 elements, which is refused with error 7.
  EXPECT_EQ(errorOf([&] { a.redim({{0, 1 << 20}, {0, 1 << 20}}, false); }), 7);
}

TEST(VariantStorage, ObjectsLiveWhileReferencedAndTerminateOnce) {
  Probe::terminated = 0;
  {
    Variant a(new Probe);
    Variant b = a;
    a = Variant();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(Probe::terminated, 0);
  }
  EXPECT_EQ(Probe::alive, 0);
  EXPECT_EQ(Probe::terminated, 1);
}

TEST(VariantStorage, AnObjectStoredAgainByItsTerminateSurvives) {
  Variant keeper;
  Probe::resurrectInto = &keeper;
  { Variant a(new Probe); }
  Probe::resurrectInto = nullptr;
  EXPECT_EQ(Probe::alive, 1);
  keeper = Variant();
  EXPECT_EQ(Probe::alive, 0);
}

TEST(VariantStorage, AssignmentStoresTheNewValueBeforeTheOldOneTerminates) {
  Variant slot(new Probe);
  Variant seenByTerminate;
  Probe::resurrectInto = nullptr;
  struct Watch final : public DispatchClass<Watch> {
    static const MemberTable<Watch>& table() {
      static const auto t = MemberTable<Watch>(u"Watch");
      return t;
    }
    Variant* slot = nullptr;
    Variant* seen = nullptr;
    void terminate() override { *seen = *slot; }
  };
  Watch* watch = new Watch;
  watch->slot = &slot;
  watch->seen = &seenByTerminate;
  slot = Variant(static_cast<DispatchObject*>(watch));
  // Watch's terminate reads slot, and finding "new" there shows the new value was stored before
  // the old object's terminate ran.
  slot = Variant("new");
  EXPECT_EQ(seenByTerminate.toString(), "new");

  Variant self("kept");
  const Variant& alias = self;
  // Assigning a Variant to itself, directly or through deref, must keep the value rather than
  // releasing it first.
  self = alias;
  self = self.deref();
  EXPECT_EQ(self.toString(), "kept");
}

TEST(VariantStorage, ReleasingALongChainDoesNotRecurse) {
  Variant head;
  // Each new array holds the previous head, nesting a million deep; releasing that by recursing
  // once per level would exhaust the stack, so passing means no crash.
  for (int i = 0; i < 1000000; ++i) head = makeArray({std::move(head)});
  head = Variant();
  SUCCEED();
}

TEST(VariantStorage, AppendsInPlaceOnlyToUnsharedStrings) {
  Variant s = S("ab");
  EXPECT_TRUE(s.appendInPlace(QStringLiteral("c")));
  EXPECT_TRUE(same(s, S("abc")));
  const Variant copy = s;
  EXPECT_FALSE(s.appendInPlace(QStringLiteral("d")));
  EXPECT_TRUE(same(copy, S("abc")));
  Variant n = L(1);
  EXPECT_FALSE(n.appendInPlace(QStringLiteral("x")));
  EXPECT_TRUE(same(n, L(1)));
}

TEST(VariantStorage, ByReferenceVariantsWriteThrough) {
  Variant target = L(1);
  Variant ref = Variant::byRef(&target);
  EXPECT_EQ(ref.vartype(), 0x400C);
  EXPECT_TRUE(same(ref.deref(), L(1)));
  ref.assign(S("new"));
  EXPECT_TRUE(same(target, S("new")));
  EXPECT_EQ(ref.toString(), QStringLiteral("new"));
}

}  // namespace
}  // namespace tarvix
