// Objects and classes travel through scripts as integers. Such an integer is an entry of this table, never an
// address, and is never given out again: a stale or invented one identifies nothing.
#pragma once

#include <memory>

namespace pelmora {

class TClass;
class TObject;
class Variant;

/// The same for as long as the object lives; 0 for none.
int HandleOf(TObject* object);
int HandleOf(const TClass& type);

/// Null unless the value is the handle of a living object, or of a class.
TObject* ObjectOf(const Variant& handle);
const TClass* ClassOf(const Variant& handle);

/// Keeps an object that a script has made until it is released.
TObject* KeepForScript(std::shared_ptr<TObject> object);
/// Null when the table does not keep the object.
std::shared_ptr<TObject> ReleaseFromScript(TObject& object);

}  // namespace pelmora
