/*
 * Publishes the pooling settings to Python as `connection_pool` and `connection_pool[id]`. A
 * Python object holds no settings, just a pool id, and looks them up in the
 * TPythonConnectionPooling singleton at each access. Objects with the same id therefore share
 * their settings. A connection reads them when it opens, so a change applies to later openings.
 */
#include "module/connection/pooling.h"

#include "module/info/docstrings.h"
#include "module/py/convert.h"
#include "runtime/format.h"
#include "runtime/number_text.h"

namespace tazmir {
namespace {

struct TPyConnectionPool {
  int32_t id = kDefaultPoolId;
};

TPythonConnectionPooling& Pooling() { return TPythonConnectionPooling::Instance(); }
int32_t& IdOf(PyObject* self) { return StateOf<TPyConnectionPool>(self).id; }
// The first access to an id creates its settings, even if it just reads:
// `connection_pool[5].min_size` gives 0 and leaves an entry for 5.
TPythonConnectionPool& Settings(PyObject* self) { return Pooling().GetPool(IdOf(self)); }

// A setting that counts something, and what it says to a value that is no count.
struct TCount {
  int32_t TPythonConnectionPool::*member;
  const char* complaint;
};
// These stand at namespace scope because a template argument taken by reference needs an object
// with static storage.
constexpr TCount kMinSize{&TPythonConnectionPool::MinPoolSize, "Invalid pool size"};
constexpr TCount kMaxSize{&TPythonConnectionPool::MaxPoolSize, "Invalid value"};
constexpr TCount kLifetime{&TPythonConnectionPool::ConnectionLifetime,
                           "Invalid connection lifetime"};

template <const TCount& Count>
PyRef GetCount(PyObject* self) {
  return ToPython(Settings(self).*Count.member);
}

template <const TCount& Count>
void SetCount(PyObject* self, PyObject* value) {
  // In Python bool is a subclass of int, so True would pass the first test alone.
  if (!PyLong_Check(value) || PyBool_Check(value)) RaiseInvalidParamType();
  // A number outside int32_t, such as 2147483648, becomes -1 here and gets the same complaint as a
  // negative one. Zero is accepted.
  const int32_t count = TryToInteger<int32_t>(value).value_or(-1);
  if (count < 0) throw Exception(Count.complaint);
  Settings(self).*Count.member = count;
}

PyRef GetId(PyObject* self) { return ToPython(IdOf(self)); }
PyRef GetValidate(PyObject* self) { return ToPython(Settings(self).Validate); }
void SetValidate(PyObject* self, PyObject* value) { Settings(self).Validate = ToBool(value); }
PyRef GetEnabled(PyObject* /*self*/) { return ToPython(Pooling().Enabled); }
void SetEnabled(PyObject* /*self*/, PyObject* value) { Pooling().Enabled = ToBool(value); }

std::string DescribeCounts(const TPythonConnectionPool& pool) {
  return Format("size = %d, max_connections = %d, lifetime = %d", pool.MinPoolSize,
                pool.MaxPoolSize, pool.ConnectionLifetime);
}

PyRef PoolRepr(PyObject* self) {
  return MakeRepr("connection_pool", self, DescribeCounts(Settings(self)));
}

PyRef PoolingRepr(PyObject* self) {
  const TPythonConnectionPool& pool = Settings(self);
  return MakeRepr("connection_pool", self,
                  Format("enabled=%s, %s, validate = %s", BoolToStr(Pooling().Enabled),
                         DescribeCounts(pool), BoolToStr(pool.Validate)));
}

PyRef PoolById(PyObject* /*self*/, PyObject* key) {
  // Takes what Python takes as an index, so objects with __index__ work and 1.5 raises TypeError.
  const auto id = ToInteger<int32_t>(PyRef::Adopt(PyNumber_Index(key)).get());
  PyRef pool = TypeObject<TPythonConnectionPoolType>().CreateObject();
  // A new object starts with the default id, so the one asked for is written over it.
  IdOf(pool.get()) = id;
  return pool;
}

}  // namespace

TPythonConnectionPooling& TPythonConnectionPooling::Instance() {
  // Created at the first call.
  static Immortal<TPythonConnectionPooling> pooling;
  return *pooling;
}

TPythonConnectionPoolType::TPythonConnectionPoolType()
    : TPythonObjectType("connection_pool", doc::kPool) {
  // Static, since the type keeps a pointer to the table.
  static PyGetSetDef attributes[] = {
      Attribute<GetId>("id", doc::kPoolId),
      Attribute<GetCount<kMinSize>, SetCount<kMinSize>>("min_size", doc::kPoolMinSize),
      Attribute<GetCount<kMaxSize>, SetCount<kMaxSize>>("max_size", doc::kPoolMaxSize),
      Attribute<GetCount<kLifetime>, SetCount<kLifetime>>("lifetime", doc::kPoolLifetime),
      Attribute<GetValidate, SetValidate>("validate", doc::kPoolValidate),
      {},
  };

  // The state has to be declared here for IdOf to find it in an instance.
  HoldState<TPyConnectionPool>();
  record_.tp_repr = kGuarded<PoolRepr>;
  record_.tp_getset = attributes;
}

TPythonConnectionPoolingType::TPythonConnectionPoolingType() {
  static PyGetSetDef attributes[] = {
      Attribute<GetEnabled, SetEnabled>("enabled", doc::kPoolEnabled), {}};
  // As a sequence that has every index, it could be iterated without end.
  static PyMappingMethods mapping{.mp_subscript = kGuarded<PoolById>};

  // Inheriting brings the id, size, lifetime and validate attributes and the state with the pool
  // id. Nothing here changes that id, so the object works on the settings of kDefaultPoolId.
  // `enabled` is one switch for all ids.
  record_.tp_base = TypeObject<TPythonConnectionPoolType>().Record();
  record_.tp_repr = kGuarded<PoolingRepr>;
  record_.tp_getset = attributes;
  record_.tp_as_mapping = &mapping;
}

}  // namespace tazmir
