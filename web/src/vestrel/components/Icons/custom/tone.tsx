import { UserRound } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvTone = lucideDrawing(UserRound, "qvTone");
