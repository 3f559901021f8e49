/*
 * Stores a finished request's outcome; an empty error is what marks success.
 */
#include "engine/services/HttpRequest.h"

namespace engine {

void HttpRequest::Complete(long status, std::string body, std::string error) {
  _status = status;
  _body = std::move(body);
  _error = std::move(error);
  _done = true;
}

}  // namespace engine
