import { UserPlus } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvUserPlus = lucideDrawing(UserPlus, "qvUserPlus");
