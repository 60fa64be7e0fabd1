// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "components/ComponentState.h"
#include "editing/EditingState.h"
#include "editing/PointerTool.h"
#include "model/Document.h"
#include "selection/SelectionState.h"
#include "settings/Settings.h"
#include "workspace/Surface.h"
#include "workspace/ViewTransform.h"
#include "workspace/WorkSpaceDrawing.h"

namespace veltrona {

/// Everything the editor holds, one part for each reason to change. The main window owns one;
/// a test creates it anew. Routines take the parts they use, never this whole.
struct EditorState {
    Document document;
    ViewState view;
    EditingState editing;
    SelectionState selection;
    Settings settings;
    ComponentState components;
    Surface surface;

    /// Drawing on the work space of this editor.
    WorkSpaceDrawing workSpaceDrawing() noexcept {
        return {document.board, view, settings.colors, settings.display, components,
                surface.workSpace};
    }
    /// What the pointer handlers of this editor work on.
    PointerContext pointerContext() noexcept {
        return {document.board, editing, selection, view, components, surface.layout.workSpace};
    }
    /// What this editor's pointer decorations are described from and marked with.
    DecorationContext decorationContext() noexcept {
        return {workSpaceDrawing(), editing, selection.rect, surface};
    }
    /// Puts every setting to its start-up value (the file reads come after).
    void setDefaults();
};

}  // namespace veltrona
