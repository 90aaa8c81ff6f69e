#pragma once

#include "app/reports/model/ItemCatalogue.h"

#include <QDomDocument>

/// A handle to one "Item" element of a report: a report item or a quick view. Copies refer to the same element, and a
/// handle to an item that has been removed is harmless. Changing an item does not mark the survey modified.
class ReportItem {
public:
    ReportItem() = default;
    explicit ReportItem(const QDomElement& element) : m_document(element.ownerDocument()), m_element(element) {}

    /// An item outside any report, from its XML text. Null unless that is an "Item" with a "Type" and then a "Name".
    static ReportItem FromText(const QString& xml);
    QString Text() const;

    bool IsNull() const { return m_element.isNull(); }
    const QDomElement& Element() const { return m_element; }
    bool operator==(const ReportItem& other) const { return m_element == other.m_element; }

    QString Type() const { return Stored("Type"); }
    ReportItemKind Kind() const { return FindItemType(Type()).kind; }
    QString Name() const { return Stored("Name"); }
    bool IsQuickView() const;
    void SetQuickView(bool quick);
    /// Whether it is ticked, and so part of the generated report.
    bool IsChecked() const { return !IsQuickView() && Stored("Checked") != "0"; }
    void SetChecked(bool checked) { Set("Checked", checked ? "" : "0"); }
    bool HasDescriptionAtTop() const { return Value("DescriptionPos") == "Top"; }

    bool Has(const QString& key) const;
    /// The option as stored, trimmed; empty when it is not.
    QString Stored(const QString& key) const;
    /// The stored option, or else the catalogue's default.
    QString Value(const QString& key) const;
    /// The whole number that the value starts with. That of a spin or a slider is kept within its range.
    int Number(const QString& key) const;
    /// The AP filter text. An AP list whose access points were all unticked lists none, although its default is all.
    QString APFilterText() const;
    /// Stores an option and returns what was stored before.
    QString Set(const QString& key, const QString& value);
    void Remove(const QString& key);

    /// Whether "Title" or "Caption" was generated, and so follows the other options.
    bool IsDefaulted(const QString& key) const;
    void SetDefaulted(const QString& key, bool defaulted);

private:
    QDomDocument m_document; ///< An element must not outlive its document.
    QDomElement m_element;
};
