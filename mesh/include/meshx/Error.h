#pragma once

#include <stdexcept>
#include <string>

namespace meshx {

/// Base of every error meshx throws; the message starts with the name of the failing operation.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An index outside its sequence.
class IndexOutOfRange : public Error {
public:
    using Error::Error;
};

/// A point key that was never registered.
class MissingKey : public Error {
public:
    using Error::Error;
};

/// An object that must exist is absent.
class AbsentObject : public Error {
public:
    using Error::Error;
};

/// An operation called in a state that does not allow it (appending outside build mode, topology
/// before `InitHelpers`).
class InvalidOperation : public Error {
public:
    using Error::Error;
};

/// A mesh too large for the point keys of the subdivision.
class KeyLimitExceeded : public Error {
public:
    using Error::Error;
};

}  // namespace meshx
