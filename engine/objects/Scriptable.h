#pragma once

/// Marks the classes that a script may drive.
class Scriptable {
public:
    virtual ~Scriptable() = default;
};
