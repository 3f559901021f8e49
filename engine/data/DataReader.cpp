/*
 * Converts JSON values to C++ values and collects faults as text lines instead of stopping at the
 * first one. The read methods report through Error and return false (ReadName returns -1), leaving
 * it to the caller to go on with the next field. Error puts the file name and the current JSON
 * path before each message. Scope objects lengthen that path on the way down and restore it when
 * they are destroyed, so they must end in the reverse order of their creation.
 */
#include "engine/data/DataReader.h"

#include <cmath>

#include "engine/data/ComponentFormats.h"

namespace engine {
namespace {

// One broken file should not flood a designer's terminal; the first faults are the useful ones.
constexpr size_t kMaxErrorsPerFile = 100;

std::string JoinNames(const std::vector<std::string_view>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

}  // namespace

// Prefers the name data files use, then the one in ComponentRegistry; the last resort is
// type.name(), whose text depends on the compiler.
std::string ComponentTypeName(std::type_index type) {
  if (type == std::type_index(typeid(Transform))) return "Transform";
  if (const ComponentFormat* format = ComponentFormats::Find(type)) return format->name;
  if (const ComponentType* t = ComponentRegistry::Find(type)) return t->name;
  return type.name();
}

DataReader::DataReader(std::string fileName, References* references)
    : _fileName(std::move(fileName)), _references(references) {}

// Only the old length is kept, as nested scopes append and cut back again. From "/objects/0"
// (length 10) the token "clip" gives "/objects/0/clip", and the destructor resizes it to 10.
DataReader::Scope::Scope(DataReader& reader, std::string_view token)
    : _reader(reader), _length(reader._path.size()) {
  _reader._path += '/';
  _reader._path += token;
}

// Swaps in a whole new path, so the old one is moved aside and put back later. The bool is not
// read; it only tells this overload from the one that appends a token.
DataReader::Scope::Scope(DataReader& reader, std::string path, bool /*replace*/)
    : _reader(reader), _saved(std::move(reader._path)), _replaced(true) {
  _reader._path = std::move(path);
}

DataReader::Scope::~Scope() {
  if (_replaced) {
    _reader._path = std::move(_saved);
  } else {
    _reader._path.resize(_length);
  }
}

void DataReader::Error(std::string_view message) {
  if (_errors.size() >= kMaxErrorsPerFile) {
    if (!_truncated) {
      _truncated = true;
      _errors.push_back(_fileName + ": too many faults; the first " + std::to_string(kMaxErrorsPerFile) +
                        " are listed");
    }
    return;
  }
  std::string line = _fileName;
  line += ": ";
  if (!_path.empty()) {
    line += _path;
    line += ": ";
  }
  line += message;
  _errors.push_back(std::move(line));
}

// The lines are taken as they are, with no file name or path put before them. They are not held to
// the limit themselves, but they count towards it in Error.
void DataReader::AddMessages(const std::vector<std::string>& messages) {
  _errors.insert(_errors.end(), messages.begin(), messages.end());
}

bool DataReader::ReadBool(const Json& json, bool& out) {
  if (!json.is_boolean()) {
    Error("expected true or false, got " + DescribeJson(json));
    return false;
  }
  out = json.get<bool>();
  return true;
}

bool DataReader::ReadSigned(const Json& json, int64_t min, int64_t max, int64_t& out) {
  const std::string range = std::to_string(min) + ".." + std::to_string(max);
  // The JSON library stores parsed non-negative integers as unsigned, and is_number_integer is
  // true for those too, so this test comes first; read as int64_t, a huge value would wrap. This
  // branch checks only max, so it relies on min being at most 0 and max not being negative. For
  // -128..127, 200 fails here and gets the range message, while -5 goes to the next branch. 3.0 is
  // a floating-point value and is refused as no integer.
  if (json.is_number_unsigned()) {
    const uint64_t v = json.get<uint64_t>();
    if (v <= static_cast<uint64_t>(max)) {
      out = static_cast<int64_t>(v);
      return true;
    }
  } else if (json.is_number_integer()) {
    const int64_t v = json.get<int64_t>();
    if (v >= min && v <= max) {
      out = v;
      return true;
    }
  } else {
    Error("expected an integer, got " + DescribeJson(json));
    return false;
  }
  Error("expected an integer in " + range + ", got " + DescribeJson(json));
  return false;
}

bool DataReader::ReadUnsigned(const Json& json, uint64_t max, uint64_t& out) {
  if (json.is_number_unsigned() && json.get<uint64_t>() <= max) {
    out = json.get<uint64_t>();
    return true;
  }
  // A negative integer such as -1 lands here and is told the range; 1.5 or a string is told that
  // an integer is needed.
  if (json.is_number_integer() || json.is_number_unsigned()) {
    Error("expected an integer in 0.." + std::to_string(max) + ", got " + DescribeJson(json));
  } else {
    Error("expected an integer, got " + DescribeJson(json));
  }
  return false;
}

bool DataReader::ReadNumber(const Json& json, double limit, double& out) {
  if (json.is_string()) {
    // JSON has no number for these; the writer spells them out (a stepped curve key is infinite).
    const std::string& s = json.get_ref<const std::string&>();
    if (s == "NaN") {
      Error("expected a number, got \"NaN\" (not a number is never allowed)");
      return false;
    }
    // Infinities return before the limit test below, which would refuse them. Other strings fall
    // through to the "expected a number" fault.
    if (s == "Infinity" || s == "-Infinity") {
      if (!_infinityAllowed) {
        Error("expected a finite number, got " + DescribeJson(json));
        return false;
      }
      out = s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
      return true;
    }
  }
  if (!json.is_number()) {
    Error("expected a number, got " + DescribeJson(json));
    return false;
  }
  const double v = json.get<double>();
  // Written as a negated <= so that NaN, for which every such comparison is false, is refused as
  // well. Both -limit and limit are accepted.
  if (!(std::fabs(v) <= limit)) {
    Error("number out of range: " + DescribeJson(json));
    return false;
  }
  out = v;
  return true;
}

bool DataReader::ReadString(const Json& json, std::string& out) {
  if (!json.is_string()) {
    Error("expected a string, got " + DescribeJson(json));
    return false;
  }
  out = json.get<std::string>();
  return true;
}

// The result is the position of the exact, case-sensitive match in names, so the order of that
// list matters to the caller.
int DataReader::ReadName(const Json& json, const std::vector<std::string_view>& names) {
  if (json.is_string()) {
    const std::string& s = json.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == s) return static_cast<int>(i);
  }
  Error("expected one of " + JoinNames(names) + ", got " + DescribeJson(json));
  return -1;
}

// JSON null succeeds with out set to nullptr, so the return value, not out, tells whether the
// reference was good.
bool DataReader::ResolveObject(const Json& json, GameObject*& out) {
  out = nullptr;
  if (json.is_null()) return true;
  const bool isId = json.is_string() && json.get_ref<const std::string&>().size() > 1 &&
                    json.get_ref<const std::string&>()[0] == '#';
  // The key is checked before it is indexed, because operator[] on a const Json requires it to
  // exist. A second key beside "template" makes the object no reference.
  const bool isTemplate =
      json.is_object() && json.size() == 1 && json.contains("template") && json["template"].is_string();
  if (!isId && !isTemplate) {
    Error("expected a reference \"#id\", {\"template\": \"file.json\"} or null, got " + DescribeJson(json));
    return false;
  }
  if (!_references) {
    Error("references to objects are not allowed in this file");
    return false;
  }
  if (isId) {
    // Drops the '#': "#door" looks up "door". A lone "#" was already refused by the size test
    // above.
    const std::string id = json.get_ref<const std::string&>().substr(1);
    out = _references->FindObject(id);
    if (!out) Error("no object with id \"" + id + "\" in this file");
    return out != nullptr;
  }
  // Lengthens the path before the reader is handed over, so an Error made through it during the
  // load points at the "template" field.
  Scope scope = At("template");
  out = _references->LoadTemplate(json["template"].get_ref<const std::string&>(), *this);
  return out != nullptr;
}

// Names in reserved are accepted without being fields of the record, as "enabled" is for
// components. Each unknown key gives one fault, and the check goes on to the next key.
void DataReader::CheckFields(const Json& object, const std::vector<std::string_view>& fields,
                             std::initializer_list<std::string_view> reserved) {
  for (const auto& item : object.items()) {
    bool known = false;
    for (const std::string_view f : fields) known = known || f == item.key();
    for (const std::string_view f : reserved) known = known || f == item.key();
    if (known) continue;
    // The fault is placed at the unknown key itself, not at the object that holds it; the scope
    // ends with this turn of the loop.
    Scope scope = At(item.key());
    std::vector<std::string_view> all(fields);
    all.insert(all.end(), reserved.begin(), reserved.end());
    Error("unknown field \"" + item.key() + "\"" +
          (all.empty() ? std::string(" (this has no fields)") : " (fields: " + JoinNames(all) + ")"));
  }
}

void DataReader::ReportMissingComponent(const GameObject& object, std::type_index type) {
  Error("object \"" + object.name + "\" has no " + ComponentTypeName(type) + " component");
}

}  // namespace engine
