#pragma once

#include <functional>

class CAPTreeCtrl;
class CZubDoc;
class MasterAPNames;

/// Lets the user name the survey's access points by editing their labels in the tree. `renamed` is called after each.
void AllowAPRenaming(CAPTreeCtrl& tree, CZubDoc& survey, const MasterAPNames& masterNames,
                     std::function<void()> renamed = {});
