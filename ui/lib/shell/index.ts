export { invoke } from './ipc';
export { listen, CLOSE_REQUESTED, type ShellEvent, type EventHandler, type ListenOptions } from './event';
export { ShellWindow, getWindow } from './window';
export { Webview, createWebview, CREATED, CREATE_ERROR, type WebviewOptions } from './webview';
export { confirm, type ConfirmOptions, type DialogKind } from './dialog';
export { getVersion } from './app';
export { platform } from './os';
export { open } from './shell';
export { Store, SETTINGS_PATH } from './store';
