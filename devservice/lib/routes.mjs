// Every address the service answers, in matching order.
import { activate, checkDevice } from "./activation.mjs";
import { listContent, showContent } from "./catalogue.mjs";
import { listLiveClassMonths, listLiveClasses, showLiveClass } from "./live-classes.mjs";
import { avatarPicture, coverPicture, materialFile, recordingFile } from "./media.mjs";
import { migrateAccessCode } from "./migration.mjs";
import { confirmOneTimeCode, requestOneTimeCode } from "./one-time-codes.mjs";
import { infoPage, meetingPage, practicePage } from "./pages.mjs";
import { showProfile } from "./profile.mjs";
import { listPrograms } from "./programs.mjs";
import { showReviewStatus } from "./review-status.mjs";

export const API_PREFIX = "/api/v1";
const api = (path) => `${API_PREFIX}${path}`;

export const routes = [
  ["POST", api("/apps/activation/:brand"), activate],
  ["GET", api("/apps/activation/:brand/check-device/:machine/:identifier"), checkDevice],
  ["GET", api("/apps/activation/:brand/otp/:accessCode"), requestOneTimeCode],
  ["POST", api("/apps/activation/:brand/otp/:accessCode/:machine"), confirmOneTimeCode],
  ["POST", api("/apps/migration-code/:brand"), migrateAccessCode],
  ["GET", api("/apps/profile/:identifier/:programCode"), showProfile],
  ["GET", api("/check-update-ios/:key"), showReviewStatus],
  ["GET", api("/program-study-exam/combo-data/:brand"), listPrograms],
  ["GET", api("/program-study-exam/combo-data/:brand/:category"), listPrograms],
  ["GET", api("/apps/educational-content/show/:id"), showContent],
  ["GET", api("/apps/educational-content/:programCode/:category"), listContent],
  ["GET", api("/apps/educational-content/:programCode/:category/:exerciseId"), listContent],
  ["GET", api("/bimbels/list"), listLiveClasses],
  ["GET", api("/bimbels/list-month"), listLiveClassMonths],
  ["GET", api("/bimbels/show/:id"), showLiveClass],
  ["GET", "/api/", avatarPicture],
  ["GET", "/media/hls/*", recordingFile],
  ["GET", "/media/materials/:id.pdf", materialFile],
  ["GET", "/media/covers/:kind/:id.svg", coverPicture],
  ["GET", "/practice/:id", practicePage],
  ["GET", "/meeting/:id", meetingPage],
  ["GET", "/:slug", infoPage],
];
