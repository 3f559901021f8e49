/*
 * Builds fault messages and path scopes for DataWriter's templates, and hands object references to
 * the References object given at construction.
 */
#include "engine/data/DataWriter.h"

#include "engine/data/DataReader.h"

namespace engine {

DataWriter::DataWriter(std::string fileName, References* references)
    : _fileName(std::move(fileName)), _references(references) {}

// Remembers the path length before appending, and the destructor cuts back to it, so nested scopes
// must end in reverse order.
DataWriter::Scope::Scope(DataWriter& writer, std::string_view token)
    : _writer(writer), _length(writer._path.size()) {
  _writer._path += '/';
  _writer._path += token;
}

void DataWriter::Error(std::string_view message) {
  std::string line = _fileName;
  line += ": ";
  if (!_path.empty()) {
    line += _path;
    line += ": ";
  }
  line += message;
  _errors.push_back(std::move(line));
}

Json DataWriter::WriteObject(const GameObject& target) {
  // Reached only for a set reference, since WriteRef has already returned null for an empty one.
  if (!_references) {
    Error("refers to \"" + target.name + "\", but references cannot be written here");
    return nullptr;
  }
  return _references->WriteObjectRef(target, *this);
}

void DataWriter::ReportSecondComponent(const GameObject& object, std::type_index type) {
  Error("refers to a second " + ComponentTypeName(type) + " on \"" + object.name +
        "\"; a reference names an object and picks its first " + ComponentTypeName(type));
}

}  // namespace engine
