#pragma once

#include "protocol/SystemRecords.h"

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

/// What every wrapper of a record can do.
class SystemBase {
public:
    virtual bool ToXML(tinyxml2::XMLElement* parent) = 0;
    virtual bool FromXML(tinyxml2::XMLElement* parent) = 0;
    virtual bool Equals(SystemBase& other) = 0;

protected:
    SystemBase();
    ~SystemBase();

    /// Made on first need.
    tinyxml2::XMLDocument& Document();

private:
    std::unique_ptr<tinyxml2::XMLDocument> doc;
};

/// Owns one system and marks it as held, so that a message can carry the record without freeing it.
class System_ final : public SystemBase {
public:
    explicit System_(e_System_* system);
    ~System_();

    /// Replaces the parent's children by one "System_", without the path-loss and tracing settings.
    bool ToXML(tinyxml2::XMLElement* parent) override;
    /// Reads the parent's first "System_" child; missing attributes read as zero. False without that child.
    bool FromXML(tinyxml2::XMLElement* parent) override;
    /// Wrappers have identity, not value: always false.
    bool Equals(SystemBase&) override { return false; }

    bool ToXMLText(std::string& text);
    [[nodiscard]] bool FromXMLText(const std::string& text);

    /// Forgets a record that another wrapper owns.
    void Release() { record = nullptr; }

    /// May be null.
    e_System_* record;

private:
    bool Read(tinyxml2::XMLElement* element);
};
