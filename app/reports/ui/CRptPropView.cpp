#include "app/reports/ui/CRptPropView.h"

#include "app/document/CZubDoc.h"
#include "app/reports/model/DefaultTexts.h"
#include "app/reports/model/ReportModel.h"
#include "app/reports/ui/CDiffAPFilterDlg.h"
#include "app/reports/ui/CRptDescription.h"

#include <QFileDialog>

CRptPropView::CRptPropView(CZubDoc& survey, std::function<const CZubDoc*()> secondarySurvey)
    : m_survey(survey), m_secondarySurvey(std::move(secondarySurvey)) {
    connect(this, &PropertyGrid::ValueEdited, this, &CRptPropView::Store);
    connect(this, &PropertyGrid::ButtonClicked, this, &CRptPropView::OnButton);
    connect(this, &PropertyGrid::ExpansionChanged, this, [this](const QString& key, bool expanded) {
        m_expansion[{m_item.Type(), key}] = expanded;
    });
}

void CRptPropView::ShowItemsOptions(const ReportItem& item) {
    Clear();
    m_item = item;
    if (item.IsNull())
        return;
    AddMissingOptions(item);
    Begin("Report item properties.");
    // With single channels chosen, the default of their groups is not in force.
    const bool singleChannels = !item.Stored("Ch24GHz").isEmpty() || !item.Stored("Ch5GHz").isEmpty();
    for (const OptionSpec& option : FindItemType(item.Type()).options) {
        const QString value =
            singleChannels && option.key == "ChannelGroups" ? item.Stored(option.key) : item.Value(option.key);
        const auto remembered = m_expansion.find({item.Type(), option.key});
        AddOptionItem(option, value, remembered == m_expansion.end() ? option.expanded : remembered->second);
    }
}

void CRptPropView::Store(const QString& key, const QString& caption, const QString& value) {
    const QString previous = StoreEditedOption(m_item, key, value);
    m_survey.SetModifiedFlag();
    // No view shows the description.
    if (key != "Description")
        emit PropertyChanged(ChangeName(caption), previous);
}

void CRptPropView::OnButton(const QString& key) {
    const OptionSpec* option = FindItemType(m_item.Type()).Option(key);
    switch (option ? option->editor : OptionEditor::None) {
    case OptionEditor::ImageFile:
        ChooseFile(*option, "Image Files (*.gif *.jpg *.jpeg *.png *.bmp);;GIF Images (*.gif);;"
                            "JPEG Images (*.jpg *.jpeg);;PNG Images (*.png);;Windows Bitmap (*.bmp);;All Files (*)");
        break;
    case OptionEditor::SurveyFile:
        ChooseFile(*option, "Survey Files (*.hqs);;All Files (*)");
        break;
    case OptionEditor::Description:
        EditDescription(key);
        break;
    case OptionEditor::SecondaryAPFilter:
        ChooseSecondaryAPs(key);
        break;
    default:
        break;
    }
}

void CRptPropView::ChooseFile(const OptionSpec& option, const QString& filter) {
    const QString start = Value(option.key).isEmpty() ? QFileInfo(m_survey.FilePath()).path() : Value(option.key);
    const QString path = QFileDialog::getOpenFileName(this, option.Caption(), start, filter);
    if (path.isEmpty())
        return;
    // Also when it is the same path again: the file may have been missing before.
    SetItemValue(option.Caption(), path);
    Store(option.key, option.Caption(), path);
}

void CRptPropView::EditDescription(const QString& key) {
    CRptDescription dialog(Value(key), m_item.HasDescriptionAtTop(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    EditValue(key, dialog.Description());
    m_item.Set("DescriptionPos", dialog.IsAtTop() ? "Top" : "Bottom");
    m_survey.SetModifiedFlag();
}

void CRptPropView::ChooseSecondaryAPs(const QString& key) {
    const CZubDoc* secondary = m_secondarySurvey();
    if (!secondary && !m_item.Stored("SecondarySurveyFile").isEmpty())
        return;
    CDiffAPFilterDlg dialog(secondary ? *secondary : m_survey, secondary != nullptr, APFilterFromLabels(Value(key)),
                            this);
    if (dialog.exec() == QDialog::Accepted)
        EditValue(key, LabelsFromAPFilter(dialog.GetAPFilter()));
}
