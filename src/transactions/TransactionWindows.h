#pragma once

// Installs the windows of transactions and the master ledger in the window
// factory (ServiceWindows): the check dialog, the deposit dialog and the memo
// phrase editor. main() calls it once before the main window is made.
void registerTransactionWindows();
