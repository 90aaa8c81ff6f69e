#pragma once

#include "engine/base/AttributeNames.h"
#include "engine/base/ParvoBase.h"

#include <optional>
#include <string>
#include <vector>

enum class eAttrStoreType { None = 0, Text = 1, Double = 2, Float = 3, Int = 4, Bool = 5 };

/// One named value of an XML element. It is stored in one form and can be read in any of the five.
class Attribute : public virtual ParvoBase {
public:
    /// How a property editor should offer the attribute. Hints are not written to files.
    struct Hints {
        bool display = true;
        bool edit = false;
        bool textBox = false;
        bool dropBox = false;
        bool filenameChooser = false;
        bool directoryChooser = false;
    };

    static const char* attGUIStrings(int id) { return AttributeGuiName(id); }
    static const char* attFILEStrings(int id) { return AttributeFileName(id); }

    bool set(eAttrNameId id, std::string value);
    bool set(eAttrNameId id, const char* value);
    bool set(eAttrNameId id, double value);
    bool set(eAttrNameId id, float value);
    bool set(eAttrNameId id, int value);
    bool set(eAttrNameId id, bool value);

    bool get(std::string& value) const;
    bool get(double& value) const;
    bool get(float& value) const;
    bool get(int& value) const;
    /// Of the texts, only exactly "true" is true.
    bool get(bool& value) const;

    /// The text form; a number's text reads back as exactly that number.
    const char* getValue() const { return Text().c_str(); }
    double getDouble() const;
    int getInt() const;
    bool testValue(const char* text) const { return text && Text() == text; }
    bool testValue(int number) const { return getInt() == number; }

    eAttrStoreType getStoreType() const { return m_storedForm; }
    eAttrNameId getNameId() const { return m_nameId; }
    Attribute* setNameId(eAttrNameId id);

    /// The choices of a drop-down editor. SetOptions and GetOptions both append.
    bool AddOption(std::string option);
    bool SetOptions(const std::vector<std::string>& options);
    bool GetOptions(std::vector<std::string>& options) const;
    bool ClearOptions();
    bool HasOptions() const { return m_options && !m_options->empty(); }

    Attribute* setDisplayEditTextDropBox(bool display, bool edit, bool textBox, bool dropBox);
    Attribute* setFilenameChooser(bool on);
    Attribute* setDirectoryChooser(bool on);
    const Hints& getHints() const { return m_hints; }

    void print(int indent) const;

private:
    bool StoreNumber(eAttrNameId id, eAttrStoreType form, double value);
    const std::string& Text() const;

    eAttrNameId m_nameId = A_UNK;
    eAttrStoreType m_storedForm = eAttrStoreType::None;
    double m_number = 0; ///< Holds every form but text exactly.
    mutable std::string m_text;
    mutable bool m_textIsCurrent = true;
    Hints m_hints;
    std::optional<std::vector<std::string>> m_options;
};
