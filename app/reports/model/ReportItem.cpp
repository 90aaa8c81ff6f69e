#include "app/reports/model/ReportItem.h"

#include "app/document/CXMarkup.h"
#include "app/shell/base/XString.h"

#include <QTextStream>

namespace {

void SetMark(QDomElement element, const QString& attribute, const QString& value, bool marked) {
    if (marked)
        element.setAttribute(attribute, value);
    else
        element.removeAttribute(attribute);
}

} // namespace

ReportItem ReportItem::FromText(const QString& xml) {
    const QDomDocument document = CXMarkup::Parse(xml.toUtf8());
    const QDomElement root = document.documentElement();
    if (root.tagName() != "Item" || root.firstChildElement("Type").nextSiblingElement("Name").isNull())
        return {};
    return ReportItem(root);
}

QString ReportItem::Text() const {
    QString text;
    QTextStream stream(&text);
    m_element.save(stream, 2);
    return text;
}

bool ReportItem::IsQuickView() const {
    return CXMarkup::FindKey(m_element, "Type").attribute("type") == "quick";
}

void ReportItem::SetQuickView(bool quick) {
    SetMark(CXMarkup::FindKey(m_element, "Type"), "type", "quick", quick);
}

bool ReportItem::Has(const QString& key) const {
    return !CXMarkup::FindKey(m_element, key).isNull();
}

QString ReportItem::Stored(const QString& key) const {
    return CXMarkup::GetKeyValue(m_element, key);
}

QString ReportItem::Value(const QString& key) const {
    const QString stored = Stored(key);
    return stored.isEmpty() ? GetDefault(Type(), key) : stored;
}

int ReportItem::Number(const QString& key) const {
    const int number = XString::ToInt(Value(key));
    const OptionSpec* option = FindItemType(Type()).Option(key);
    return option && option->minimum < option->maximum ? std::clamp(number, option->minimum, option->maximum) : number;
}

QString ReportItem::APFilterText() const {
    return Kind() == ReportItemKind::APList && Has("APFilter") ? Stored("APFilter") : Value("APFilter");
}

QString ReportItem::Set(const QString& key, const QString& value) {
    return CXMarkup::SetKeyValue(m_element, key, value);
}

void ReportItem::Remove(const QString& key) {
    const QDomElement option = CXMarkup::FindKey(m_element, key);
    option.parentNode().removeChild(option);
}

bool ReportItem::IsDefaulted(const QString& key) const {
    return CXMarkup::FindKey(m_element, key).attribute("defaulted") == "1";
}

void ReportItem::SetDefaulted(const QString& key, bool defaulted) {
    SetMark(CXMarkup::FindKey(m_element, key), "defaulted", "1", defaulted);
}
