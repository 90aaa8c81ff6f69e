#include "app/mapview/APRenaming.h"

#include "app/document/APLabel.h"
#include "app/document/CZubDoc.h"
#include "app/mapview/CAPTreeCtrl.h"

void AllowAPRenaming(CAPTreeCtrl& tree, CZubDoc& survey, const MasterAPNames& masterNames,
                     std::function<void()> renamed) {
    tree.SetRenamingAllowed(true);
    QObject::connect(&tree, &CAPTreeCtrl::APLabelEdited, &tree, [&, renamed](int apIndex, const QString& typedText) {
        RenameAccessPoint(survey, apIndex, typedText, masterNames);
        survey.SetModifiedFlag();
        tree.RefreshAPLabels();
        if (renamed)
            renamed();
    });
    QObject::connect(tree.itemDelegate(), &QAbstractItemDelegate::closeEditor, &survey,
                     [&survey] { survey.SetModifiedFlag(); });
}
