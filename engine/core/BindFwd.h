// What a header needs to declare a type's `static void Bind(engine::ClassBinder<T>& b)`.
// The .cpp that defines Bind (and registers the type) includes engine/core/Registry.h, which
// brings the binder and the scene-data readers with it.
#pragma once

namespace engine {

template <class T> class ClassBinder;
class LoadContext;
struct TypeInfo;
struct ValidationReport;

}  // namespace engine
