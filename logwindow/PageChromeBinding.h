#pragma once
// Ties a log window's page controller to the main window's shared controls, found by their
// names: the controller's state is shown in the tool bars, graph and channel boxes, zoom
// buttons and page-dependent menu items while the window is the active one, and the user's
// clicks on those controls reach the active window's pages.
class QWidget;
class TVen;

void BindPageChrome(QWidget& mainWindow, TVen& window);
