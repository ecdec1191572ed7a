// Absolute addresses that records carry, all on this service.

export function createLinks(baseUrl) {
  return {
    practice: (id) => `${baseUrl}/practice/${id}`,
    cover: (kind, id) => `${baseUrl}/media/covers/${kind}/${id}.svg`,
    material: (id) => `${baseUrl}/media/materials/${id}.pdf`,
    recording: () => `${baseUrl}/media/hls/master.m3u8`,
    meeting: (id) => `${baseUrl}/meeting/${id}`,
    // Same form as the avatar requests of the app: spaces as "+".
    avatar: (name) => `${baseUrl}/api/?${new URLSearchParams({ name, background: "A2F6C1", color: "28A745" })}`,
  };
}
