// Development and test page: shows the signed-in user, the team, its members
// and spaces through the workspace hooks, so browser tests see them end to end.
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { ApolloProvider } from "@apollo/client/react";
import { BrowserRouter, Route, Routes } from "react-router";
import "../../../utils/i18n";
import { createGraphqlClient } from "../../../utils/data-layer/client";
import { ThemeProvider } from "../../../vestrel";
import { Modals } from "../../../components/Dashboard/Modal/Modals";
import { useSubscriptions } from "../../subscriptions";
import { useSpaceCreate } from "../../spaces/use-space-create";
import { useSpaceData } from "../../spaces/use-space-data";
import { useTeam } from "../../teams/use-team";
import { useCurrentUser } from "../use-current-user";
import { useInitializeUser } from "../use-initialize-user";

document.title = "Workspace harness";

function Workspace() {
  useInitializeUser();
  useSubscriptions();
  const { user } = useCurrentUser();
  const { team, teams, changeTeam, handleCreate, handleLeave } = useTeam();
  const { spaces } = useSpaceData();
  const { setProject } = useSpaceCreate();
  const [name, setName] = useState("");

  return (
    <main>
      <p data-testid="user">{user ? `${user.firstname} ${user.lastname}` : ""}</p>
      <p data-testid="team">{team.name ?? ""}</p>
      <ul data-testid="members">
        {team.invited.map((member) => (
          <li key={member.id} data-id={member.id}>{`${member.firstname ?? ""} ${member.lastname ?? ""}`.trim() || member.email}</li>
        ))}
      </ul>
      <ul data-testid="spaces">
        {(spaces ?? []).map((space) => (
          <li key={space.id} data-id={space.id}>{space.name}</li>
        ))}
      </ul>
      <ul data-testid="teams">
        {(teams ?? []).map((t) => (
          <li key={t.id}>
            <button onClick={() => void changeTeam(t)}>{`Switch to ${t.name}`}</button>
          </li>
        ))}
      </ul>
      <button onClick={handleCreate}>New team</button>
      <button onClick={() => void handleLeave()}>Leave team</button>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          if (user?.id) void setProject({ variables: { name, users: [user.id] } }).catch(() => undefined);
          setName("");
        }}
      >
        <input aria-label="Space name" value={name} onChange={(e) => setName(e.target.value)} />
        <button type="submit">Create space</button>
      </form>
      <Modals />
    </main>
  );
}

const { client } = await createGraphqlClient();
createRoot(document.getElementById("root")!).render(
  <BrowserRouter>
    <ApolloProvider client={client}>
      <ThemeProvider>
        <Routes>
          <Route path="/:project/:category?/:id?/:id2?" element={<Workspace />} />
          <Route path="/" element={<Workspace />} />
        </Routes>
      </ThemeProvider>
    </ApolloProvider>
  </BrowserRouter>,
);
