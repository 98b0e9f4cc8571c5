#include "engine/reflect/load_result.h"

#include <new>
#include <stdexcept>

#include "engine/reflect/json.h"

namespace engine {

LoadResult<void> GuardLoad(const std::string& shownName, const std::function<void()>& body) {
  try {
    body();
    return {};
  } catch (const LoadError& error) {
    return error;
  } catch (const Json::exception& e) {
    // The readers check kinds before they take values, so this is a reader that missed one; the
    // file is still what is wrong, and it is named rather than taking the program down.
    return LoadError(shownName, "", "", std::string("holds a value that cannot be used: ") + e.what());
  } catch (const std::bad_alloc&) {
    // A file that asks for more than the machine has (a count of millions) is refused, not fatal.
    return LoadError(shownName, "", "", "asks for more memory than there is");
  } catch (const std::length_error& e) {
    return LoadError(shownName, "", "", std::string("asks for more than can be held: ") + e.what());
  }
}

}  // namespace engine
