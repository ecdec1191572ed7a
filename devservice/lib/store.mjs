// The service's whole state, built from the seed; a reset builds it anew.
import { newAccount } from "./accounts.mjs";
import { buildCatalogue } from "./catalogue.mjs";
import { buildSchedule } from "./live-classes.mjs";
import { programsFromSeed } from "./programs.mjs";

export function createStore({ seed, now, links }) {
  return {
    settings: {
      timeZone: seed.timeZone,
      deviceChangeLimit: seed.deviceChangeLimit,
      oneTimeCode: { ...seed.oneTimeCode },
    },
    programs: programsFromSeed(seed.programs),
    accounts: seed.accounts.map(newAccount),
    legacyCodes: seed.legacyCodes.map((entry) => ({ ...entry, migrated: Boolean(entry.migrated) })),
    tokens: new Map(), // bearer token -> account identifier
    oneTimeCodes: new Map(), // account identifier -> { code, sentAt, used }
    migrations: 0,
    reviewStatus: structuredClone(seed.reviewStatus),
    catalogue: buildCatalogue(seed.programs, links),
    liveClasses: buildSchedule(seed, now(), links),
  };
}
