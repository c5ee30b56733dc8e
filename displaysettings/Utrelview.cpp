// The display settings window.
